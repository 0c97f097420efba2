#pragma once

// The ids of the text-table rows with which the server refuses or explains: the client shows their "content".

namespace server::text {

inline constexpr const char* kBadRequest = "49001";      // the request cannot be read
inline constexpr const char* kUnknownRequest = "49002";  // no such service or method
inline constexpr const char* kSessionLost = "49003";     // the session has ended: log in again
inline constexpr const char* kNoRole = "49004";          // the account has no role yet
inline constexpr const char* kNameTaken = "49005";
inline constexpr const char* kNameInvalid = "49006";  // empty, too long, or with a separator in it
inline constexpr const char* kNoStamina = "49007";
inline constexpr const char* kNotThisStep = "49008";  // the story has moved on, or is not at that NPC
inline constexpr const char* kNoGold = "49009";
inline constexpr const char* kBoatTired = "49010";     // no boat works left today
inline constexpr const char* kBoatCooling = "49011";   // the boat is still out
inline constexpr const char* kHallStores = "49012";    // not enough wood, stone or iron
inline constexpr const char* kHallTop = "49013";       // the hall is at its top level
inline constexpr const char* kPrisonerBusy = "49014";  // the prisoner is working, or has nothing to hand in
inline constexpr const char* kNoPrisoner = "49015";
inline constexpr const char* kNotYet = "49016";  // the reward's time has not come
inline constexpr const char* kTaken = "49017";   // the reward was already taken
inline constexpr const char* kLevelLow = "49018";
inline constexpr const char* kNoPlayer = "49019";  // no such player
inline constexpr const char* kRoleExists = "49020";
inline constexpr const char* kOldClient = "49021";  // the client's code is not this server's

}  // namespace server::text
