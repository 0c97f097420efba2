#pragma once

// The record of every character the game shows: the player, a hero, another player, a fighter of a battle report.

#include <memory>
#include <string>
#include <string_view>

namespace rpg {

class JsonReader;
class Tables;
class VMatter;

/// Identity, progress, resources and stats. Resources are decimal text, as the server sends them; sums are made in
/// 64 bits and stop at the limits of a 32-bit integer.
class VUser {
public:
    /// The player from the login answer, or a player walking in the town. Null, with the reader failed, when "name",
    /// "mid" or "level" is missing or a member is of another kind than expected.
    static std::unique_ptr<VUser> init(const JsonReader& value, const Tables& tables);

    /// A hero, another player's profile or a battle fighter. A "level" of 0 or less follows `player`'s level and
    /// experience. Null, with the reader failed, when a member is of another kind than expected.
    static std::unique_ptr<VUser> creat(const JsonReader& value, const Tables& tables, const VUser* player);

    /// Whether a reward object would be merged: every member that `addDrop` reads is of a kind it takes. Fails the
    /// reader when not.
    static bool checkDrop(const JsonReader& drop);
    /// Merges a reward object ("info" of an answer, "drop" of a battle). An object that fails `checkDrop` changes
    /// nothing. Whether it was merged.
    bool addDrop(const JsonReader& drop);

    /// A rise over a known combat power is shown on the town's display.
    void setZhanli(int value);
    /// Changes the model and with it the icon.
    void setModelID(std::string value, const Tables& tables);

    /// Puts on / takes off a piece of equipment, with its stones.
    void addMatter(const VMatter& matter, const Tables& tables);
    void dropMatter(const VMatter& matter, const Tables& tables);
    /// Sets / takes out a stone; ids below 1 change nothing. The stone bonuses are recomputed from the bases.
    void addStone(std::string_view stoneId, const Tables& tables);
    void dropStone(std::string_view stoneId, const Tables& tables);
    /// The hero's six books, "b1000" to "b6000", each a book id. Fails the reader, changing nothing, when one is
    /// missing or not text.
    bool addBook(const JsonReader& books, const Tables& tables);
    /// The mount's bonus for the hero's line-up position.
    void addCar(std::string_view carId, const Tables& tables);

    // Shown values: base and stone bonus.
    int getHp() const { return hp + addHp; }
    int getAllHp() const { return hp_all + addHp; }
    std::string getGJ() const;
    std::string getFY() const;
    std::string getSF() const;
    std::string getNL() const;
    std::string getBQ() const;

    // Bases and bonuses, for the screens that total them.
    int getAttack() const { return attack; }
    int getDefense() const { return defense; }
    int getBaseHp() const { return hp; }
    int getBody() const { return body; }
    int getForce() const { return force; }
    int getSword() const { return sword; }
    int getAddAttack() const { return addAttack; }
    int getAddDefense() const { return addDefense; }
    int getAddHp() const { return addHp; }
    int getAddBody() const { return addBody; }
    int getAddForce() const { return addForce; }
    int getAddSword() const { return addSword; }

    std::string getName() const { return name; }
    void setName(std::string value) { name = std::move(value); }
    std::string getStory() const { return story; }
    void setStory(std::string value) { story = std::move(value); }
    std::string getModelId() const { return mid; }
    std::string getIcon() const { return icon; }
    std::string getCar() const { return car; }
    void setCar(std::string value) { car = std::move(value); }
    std::string getVIP() const { return vip; }
    std::string getGanwu() const { return ganwu; }
    int getIron() const { return iron; }
    void setIron(int value) { iron = value; }
    int getZhanli() const { return zhanli; }
    int getLevel() const { return level; }
    void setLevel(int value) { level = value; }
    int getExp() const { return exp; }
    void setExp(int value) { exp = value; }
    int getStar() const { return star; }
    void setStar(int value) { star = value; }
    int getStarExp() const { return starexp; }
    void setStarExp(int value) { starexp = value; }
    std::string getPosition() const { return position; }
    void setPosition(std::string value) { position = std::move(value); }
    std::string getGold() const { return gold; }
    void setGold(std::string value) { gold = std::move(value); }
    std::string getSilver() const { return silver; }
    void setSilver(std::string value) { silver = std::move(value); }
    std::string getPhysical() const { return physical; }
    void setPhysical(std::string value) { physical = std::move(value); }
    std::string getPower() const { return power; }
    void setPower(std::string value) { power = std::move(value); }
    std::string getSocial() const { return social; }
    void setSocial(std::string value) { social = std::move(value); }
    std::string getSkill1() const { return skill1; }
    std::string getSkill2() const { return skill2; }
    std::string getSkill3() const { return skill3; }
    std::string getID() const { return id; }
    void setID(std::string value) { id = std::move(value); }
    std::string getType() const { return type; }

    /// Quality grade, from the model; it picks the colour of the name.
    int grade = 0;
    /// The hero's level and experience were the player's: the answer gave a level of 0 or less.
    bool followLevel = false;

private:
    void growWithLevel(int level, const Tables& tables);
    void changeStones(std::string_view stoneId, float sign, const Tables& tables);

    std::string name;
    std::string story;
    std::string mid;
    std::string icon;
    std::string car;
    std::string vip;
    std::string ganwu;
    int iron = 0;
    int zhanli = 0;
    int hp_all = 0;
    int level = 0;
    int exp = 0;
    int attack = 0;
    int defense = 0;
    int hp = 0;
    int body = 0;
    int force = 0;
    int sword = 0;
    int addAttack = 0;
    int addDefense = 0;
    int addHp = 0;
    int addBody = 0;
    int addForce = 0;
    int addSword = 0;
    float stoneAttack = 0;
    float stoneDefense = 0;
    float stoneHp = 0;
    float stoneBody = 0;
    float stoneForce = 0;
    float stoneSword = 0;
    int star = 0;
    int starexp = 0;
    std::string position;
    std::string gold;
    std::string silver;
    std::string physical;
    std::string power;
    std::string social;
    std::string skill1;
    std::string skill2;
    std::string skill3;
    std::string id;
    std::string type;
};

}  // namespace rpg
