#pragma once

// The ids of the text-table rows with which the server refuses or explains: the client shows their "content".

namespace server::text {

inline constexpr const char* kBadRequest = "49001";      // the request cannot be read
inline constexpr const char* kUnknownRequest = "49002";  // no such service or method
inline constexpr const char* kSessionLost = "49003";     // the session has ended: log in again
inline constexpr const char* kNoRole = "49004";          // the account has no role yet
inline constexpr const char* kNameTaken = "41007";
inline constexpr const char* kNameTooLong = "41011";
inline constexpr const char* kNameInvalid = "49006";  // empty, or with a separator or a control character
inline constexpr const char* kNoStamina = "41005";
inline constexpr const char* kNotThisStep = "49008";  // the story has moved on, or is not at that NPC
inline constexpr const char* kNoGold = "41002";
inline constexpr const char* kBoatTired = "49010";     // no boat works left today
inline constexpr const char* kBoatCooling = "49011";   // the boat is still out
inline constexpr const char* kHallStores = "49012";    // not enough wood, stone or iron
inline constexpr const char* kHallTop = "49013";       // the hall is at its top level
inline constexpr const char* kPrisonerBusy = "49014";  // the prisoner is working, or has nothing to hand in
inline constexpr const char* kNoPrisoner = "49015";
inline constexpr const char* kNotYet = "41012";  // nothing to collect yet
inline constexpr const char* kTaken = "49017";   // the reward was already taken
inline constexpr const char* kLevelLow = "41009";
inline constexpr const char* kNoPlayer = "49019";  // no such player
inline constexpr const char* kRoleExists = "49020";
inline constexpr const char* kOldClient = "49021";  // the client's code is not this server's

}  // namespace server::text
