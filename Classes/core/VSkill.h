#pragma once

// The record of one skill that a hero knows or can learn, with the skill table's description of its model.

#include <memory>
#include <string>

namespace rpg {

class JsonReader;
class Tables;

class VSkill {
public:
    /// From a skill object of an answer. Null, with the reader failed, when a member is not text.
    static std::unique_ptr<VSkill> creat(const JsonReader& value, const Tables& tables);

    /// Changes the model and copies its description; a model without a row keeps the old description.
    void setModelId(std::string value, const Tables& tables);

    std::string getPosition() const { return position; }
    void setPosition(std::string value) { position = std::move(value); }
    std::string getID() const { return id; }
    std::string getModelId() const { return mid; }
    std::string getIcon() const { return icon; }
    std::string getProcess() const { return process; }
    void setProcess(std::string value) { process = std::move(value); }
    std::string getName() const { return name; }
    std::string getHeroId() const { return heroId; }
    void setHeroId(std::string value) { heroId = std::move(value); }
    std::string getLevel() const { return level; }
    std::string getWeili() const { return weili; }
    std::string getType() const { return type; }
    std::string getKind() const { return kind; }
    std::string getOwner() const { return owner; }
    void setOwner(std::string value) { owner = std::move(value); }
    std::string getGas() const { return gas; }

private:
    std::string position;
    std::string id;
    std::string mid;
    std::string icon;
    std::string process;
    std::string name;
    std::string heroId;
    std::string level;
    std::string weili;
    std::string type;
    std::string kind;
    std::string owner;
    std::string gas;
};

}  // namespace rpg
