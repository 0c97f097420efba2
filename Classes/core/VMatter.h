#pragma once

// The record of one piece of equipment or bag item: its model, its wearer, its refine level and its three stones.

#include <memory>
#include <string>
#include <string_view>

namespace rpg {

class JsonReader;
class Tables;

class VMatter {
public:
    /// From an item object of an answer. Null, with the reader failed, when a member is not text.
    static std::unique_ptr<VMatter> creat(const JsonReader& value, const Tables& tables);
    /// From a model of the item table and an instance id, at the model's first refine level.
    static std::unique_ptr<VMatter> newMatter(std::string_view mid, std::string_view id, const Tables& tables);

    /// Takes the refine level's values; an id that reads as 0 or less changes nothing. Each call adds the level's
    /// price to the cost.
    void setRefineId(std::string_view value, const Tables& tables);

    std::string getPosition() const { return position; }
    void setPosition(std::string value) { position = std::move(value); }
    std::string getHeroId() const { return heroId; }
    void setHeroId(std::string value) { heroId = std::move(value); }
    std::string getID() const { return id; }
    std::string getIconId() const { return iconId; }
    std::string getName() const { return name; }
    int getCost() const { return cost; }
    int getGrade() const { return grade; }
    std::string getOwner() const { return owner; }
    void setOwner(std::string value) { owner = std::move(value); }
    std::string getModelId() const { return mid; }
    std::string getRefineId() const { return refineId; }
    std::string getDuan() const { return duan; }
    std::string getDuanMax() const { return duanMax; }
    std::string getStone1() const { return stone1; }
    void setStone1(std::string value) { stone1 = std::move(value); }
    std::string getStone2() const { return stone2; }
    void setStone2(std::string value) { stone2 = std::move(value); }
    std::string getStone3() const { return stone3; }
    void setStone3(std::string value) { stone3 = std::move(value); }
    int getBaseHp() const { return baseHp; }
    int getAddHp() const { return addHp; }
    int getBaseAttack() const { return baseAttack; }
    int getAddAttack() const { return addAttack; }
    int getBaseDefense() const { return baseDefense; }
    int getAddDefense() const { return addDefense; }
    int getType() const { return type; }
    int getZhanli() const { return zhanli; }
    void setZhanli(int value) { zhanli = value; }
    std::string getPrice() const { return price; }
    /// Refine progress in percent.
    float getProcess() const { return process; }

private:
    void setModel(std::string_view model, const Tables& tables);

    std::string position;
    std::string heroId;
    std::string id;
    std::string iconId;
    std::string name;
    int cost = 0;
    int grade = 0;
    std::string owner;
    std::string mid;
    std::string refineId;
    std::string duan;
    std::string duanMax;
    std::string stone1;
    std::string stone2;
    std::string stone3;
    int baseHp = 0;
    int addHp = 0;
    int baseAttack = 0;
    int addAttack = 0;
    int baseDefense = 0;
    int addDefense = 0;
    int type = 0;
    int zhanli = 0;
    std::string price;
    float process = 0;
};

}  // namespace rpg
