#pragma once
// Reports the player's situation to the host app as integer status codes.

// The status codes: one per screen that comes up and a few moments. The host
// decides what each means; the game never waits for an answer.
inline constexpr int kStatusOpeningBackKey = 1;  // the back key on the opening screen
inline constexpr int kStatusOpening = 2;         // the opening screen is up again
inline constexpr int kStatusSettings = 3;
inline constexpr int kStatusShop = 4;
inline constexpr int kStatusLobby = 5;  // the lobby or the place choosing screen
inline constexpr int kStatusBattle = 6;
inline constexpr int kStatusPauseMenu = 7;
inline constexpr int kStatusVictory = 8;
inline constexpr int kStatusFailure = 9;
inline constexpr int kStatusShare = 10;
inline constexpr int kStatusRoom = 11;
// The vibration codes, sent only while the vibration switch is on
// (switches::vibrate): a battlefield enemy's hit, and anything that blasts.
inline constexpr int kStatusHitVibration = 10500;
inline constexpr int kStatusBlastVibration = 11000;

inline constexpr bool isVibrationCode(int code) { return code == kStatusHitVibration || code == kStatusBlastVibration; }

class LSAdHandler {
public:
    LSAdHandler() = default;
    ~LSAdHandler() = default;
    static void callAndroidFunction(int code);
};
