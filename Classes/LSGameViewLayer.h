#pragma once
// The battle: one level played on a full-screen colour layer that owns the
// battlefield map, the weapon in hand, the HUD, the timed attackers, the rooms
// behind the doors and the end of the level.
#include <cstdint>
#include <functional>

#include "TouchPoint.h"
#include "engine/Engine.h"

class LSGameViewMapLayer;
class LSWeapon;
class LSParticleBomb;
class LSAdytum;

class LSGameViewLayer : public engine::LayerColor {
public:
    // ---- creation and the level ----
    static LSGameViewLayer* create();
    static engine::Scene* scene();
    static LSGameViewLayer* sharedLSGameViewLayer();
    static void setLevel(int n);  // sets the three level statics together
    static int getLevel();

    LSGameViewLayer();
    ~LSGameViewLayer() override;
    bool init() override;
    void update(float dt) override;
    void onEnter() override;
    void onTouchesBegan(const engine::TouchList& touches) override;
    void onTouchesMoved(const engine::TouchList& touches) override;
    void onTouchesEnded(const engine::TouchList& touches) override;
    // A cancelled touch ends like a lifted one, so that fire never sticks.
    void onTouchesCancelled(const engine::TouchList& touches) override;
    void onBackKey() override;
    // The dump's view of this node (engine::Node::describeState).
    void describeState(engine::NodeState& state) const override;

    // ---- set-up and HUD ----
    engine::Sprite* getGunFocus() const { return gunFocus; }
    engine::Vec2 getGunFocusPos() const { return gunFocusPos; }
    void setPistolBulletNum(int n) { pistolBulletNum = n; }
    void setMachineGunBulletNum(int n) { machineGunBulletNum = n; }
    void setAwpBulletNum(int n) { awpBulletNum = n; }
    void updateMoneyLabel();
    void bulletNumUpdate(engine::Ref* object);
    void changeGunPortrait(int weaponNo);
    void updateTimeLabel();
    void timeUpdate(float dt);
    // Kill kinds: the map's starting report, an ordinary (or grenade) kill, a
    // kill of a far enemy; kinds 2 and 3 are reserved rows of the reward table.
    static constexpr int kStartingCount = -1, kOrdinaryKill = 0, kFarKill = 1;
    void updateNPCNum(int count, int killKind);
    void shootHeadNumIncreased();
    void removeNodeFromParent(engine::Node* node);
    void initWeapon();
    void initButton();
    void initMoneyLabel();

    // ---- controls ----
    // Modes of `moving`: the crosshair moves, or the map is dragged under it.
    static constexpr int kCrosshairMode = 1, kMapDragMode = 2;
    void moving(int mode);
    void playerHide();
    void playerAppear();
    void wallAppear(engine::Node* node);
    void wallDisappear(engine::Node* node);
    void switchWeapon();
    void changeWeapon(int slot);
    void showDoors();
    void doorOpen(int index);
    // `closingTouch` is the finger that pressed the room's back button, if any.
    void doorClosed(engine::Touch* closingTouch = nullptr);
    int getCurrentDoors() const { return currentDoor; }
    void setHasHandleTouchInAdytum(bool value);
    // Whether the touch is the finger that closed a room: it is the room's
    // alone, so neither the controls nor the doors beneath act on it, whichever
    // layer the engine handed it to first.
    bool closedARoom(const engine::Touch* touch) const;
    // Whether a screen point lies on one of the controls (hide, fire, pause,
    // reload, switch): such a touch is theirs alone, never the doors' below.
    bool isOnControl(engine::Vec2 p) const;

    // ---- firing, reloading and hits ----
    void shoot(engine::Ref* object);
    void stopShoot(engine::Ref* object);
    void npcShoot(engine::Ref* object);
    void adytumExplosion(engine::Ref* object);
    void npcShoot1(engine::Vec2 impact);
    void adytumNpcShoot();
    void playerDied();
    void showShootSpark();
    void shootSparkHide(engine::Node* node);
    bool isBulletNumFull();
    void startReload();
    void loadWeaponBullet(float dt);
    void grenadeExplosion(engine::Node* grenade);
    void initExplosionEffect(engine::Ref* object);
    void showExplosionEffect(engine::Vec2 point);
    double distance(engine::Vec2 a, engine::Vec2 b);
    engine::Vec2 intersection(engine::Vec2 a1, engine::Vec2 a2, engine::Vec2 b1, engine::Vec2 b2);
    void intersection_line_circle(engine::Vec2 m, double r, engine::Vec2 p1, engine::Vec2 p2, engine::Vec2& out1,
                                  engine::Vec2& out2);
    float heronsformula(float x1, float y1, float x2, float y2, float x3, float y3);
    bool triangleContainPoint(float x1, float y1, float x2, float y2, float x3, float y3, float px, float py);

    // ---- helicopter and armoured vehicle ----
    void helicopterAppear();
    void helicopterShoot(engine::Node* helicopter);
    void helicopterLeave(engine::Node* helicopter);
    void helicopterDisappear(engine::Node* helicopter);
    void AFVAppear();
    void AFVStartShoot(engine::Node* node);
    void AFVShoot(float dt);
    void AFVShootEffect(float dt);
    void AFVDisappear(engine::Node* vehicle);

    // ---- end of the level, pause and resume ----
    void gameOver(engine::Ref* object);
    void gameOver1(engine::Node* node);
    void timeOverAnimation();
    void missionSuccess(engine::Ref* object);
    void missionSuccess1(engine::Node* node);
    void gamePause();
    void gameContinue();
    void RevursivelyPauseAllChildren(engine::Node* node);
    void RevursivelyResumeAllChildren(engine::Node* node);
    void RevursivelyStopAllChildren(engine::Node* node);

    // ---- state, for the other classes and for tests ----
    LSGameViewMapLayer* getMapLayer() const { return mapLayer; }
    LSWeapon* getWeapon() const { return weapon; }
    int getWeaponSlot() const { return weaponSlot; }
    int getLife() const { return life; }
    int getTimeLeft() const { return timeLeft; }
    int getSecondsElapsed() const { return secondsElapsed; }
    int getHeadshotCount() const { return headshotCount; }
    int getEnemiesLeft() const { return enemiesLeft; }
    bool getIsHidden() const { return isHidden; }
    bool getIsHideReady() const { return isHideReady; }
    bool getIsReloading() const { return isReloading; }
    bool getIsShooting() const { return isShooting; }
    bool getIsDoorsShown() const { return isDoorsShown; }
    const int* getDoorKinds() const { return doorKinds; }
    const int* getHelicopterTimes() const { return helicopterTimes; }
    const engine::RefArray<LSAdytum>& getRooms() const { return rooms; }
    engine::Sprite* getGunSprite() const { return gunSprite; }
    engine::Sprite* getAwpMask() const { return awpMask; }
    engine::Sprite* getHideButton() const { return hideButton; }
    engine::Sprite* getShootButton() const { return shootButton; }
    engine::Sprite* getLoadBulletButton() const { return loadBulletButton; }
    engine::Sprite* getSwitchWeaponButton() const { return switchWeaponButton; }
    engine::Sprite* getMenuButton() const { return menuButton; }
    engine::Label* getBulletLabel() const { return bulletLabel; }
    engine::Label* getTimeLabel() const { return timeLabel; }
    engine::Label* getNpcNumLabel() const { return npcNumLabel; }
    engine::Label* getMoneyLabel() const { return moneyLabel; }
    float getMoveDeltaX() const { return moveDeltaX; }
    float getMoveDeltaY() const { return moveDeltaY; }
    float getSwayOffset() const { return swayOffset; }
    float getRecoilOffset() const { return recoilOffset; }
    int getAwpNo() const { return awpNo; }
    int getMachineGunNo() const { return machineGunNo; }
    int getPistolNo() const { return pistolNo; }
    int getAwpBulletNum() const { return awpBulletNum; }
    int getMachineGunBulletNum() const { return machineGunBulletNum; }
    int getPistolBulletNum() const { return pistolBulletNum; }
    engine::ProgressTimer* getReloadTimer() const { return reloadTimer; }
    engine::ProgressTimer* getLifeBar() const { return lifeBar; }
    engine::Sprite* getWeaponIcon() const { return weaponIcon; }
    engine::Sprite* getShootSpark() const { return shootSpark; }
    engine::Sprite* getLeftHint() const { return leftHint; }
    engine::Sprite* getRightHint() const { return rightHint; }
    engine::Sprite* getAfvSprite() const { return afvSprite; }
    LSParticleBomb* getExplosion() const { return explosion.get(); }
    const TouchPointMap& getTouchPoints() const { return touchPoints; }
    int getSwayDirection() const { return swayDirection; }
    float getAfvClock() const { return afvClock; }
    void setLife(int value);  // also moves the life bar

    static int level;
    static constexpr int kTrackedTouches = 10;  // touch ids 0..9 may aim
    // Weapon slots, the kinds `weaponSlot` names.
    static constexpr int kPistolSlot = 1, kMachineGunSlot = 2, kAwpSlot = 3, kGrenadeSlot = 4;

private:
    static LSGameViewLayer* sharedInstance;

    bool isRoomOpen() const;

    // save cells, read defensively (players edit their saves)
    static int readMoney();
    void readChosenWeapons();
    static int magazineCap(int slot);
    int fullMagazine(int slot) const;
    int& magazineOf(int slot);
    int chosenNumber(int slot) const;

    // steps of setting up a level
    void playLevelMusic();
    bool addCrosshair();
    void drawHelicopterTimes();
    void resetPlayer();
    void addControlButtons();
    void addLevelAndLifeBar();
    void addAmmunitionPanel();
    void addClockAndEnemyCount();
    void addEdgeHints();

    // the weapon in hand: created, printed and added; a gun then gets its
    // number and magazine
    void holdWeapon(int slot);
    void putAwayWeapon();
    void loadGun(int weaponNo, int magazine);
    bool lookThroughScope();

    // helpers of the controls and the fire control
    void firePress();
    void openPauseMenu();
    void dragMap(float minY);
    void moveCrosshair();
    void throwGrenade();
    void applyRecoil(int weaponNo);
    void zoomIn();
    void stopViewMoves();
    // Runs `change` on the map's position as it would be out of cover.
    void withoutCoverLift(const std::function<void()>& change);
    void zoomOut(float oldScale);
    void endTouches(const engine::TouchList& touches);

    // the enemies' fire
    void takeEnemyHit(engine::Vec2 woundAt);
    void addMuzzleFlash(engine::Node* vehicle, engine::Vec2 muzzle, double seconds, float degrees);

    // pictures, sounds and settings
    // An empty node stands in for a missing picture, so that the actions run
    // on it (a fade, the end of the level) still happen.
    engine::Node* addPicture(const std::string& file, engine::Vec2 position, int zOrder);
    void cacheLaterPictures();
    // The picture waits, fades out in 0.3 s and ends with `last`.
    void fadeAway(engine::Node* picture, double seconds, engine::Action* last);
    engine::Sprite* addFrameSprite(const std::string& frame, engine::Node* parent, int zOrder);
    void playEffect(const std::string& file) const;

    // level flow and timing
    int timeLeft = 0;
    int secondsElapsed = 0;
    int helicopterTimes[3] = {0, 0, 0};
    int helicopterSide = 0;
    float afvClock = 0.0f;
    bool hasAFVAppeared = false;
    int afvShotCount = 0;
    engine::Sprite* afvSprite = nullptr;

    // player
    int life = 100;
    int headshotCount = 0;
    int enemiesLeft = 0;
    bool isHidden = false, isHideReady = true;
    bool isShooting = false;
    bool isReloading = false;
    engine::ProgressTimer* reloadTimer = nullptr;
    float reloadPercentage = 0;  // the indicator's percentage, kept without the indicator too

    // weapons
    int weaponSlot = 0;
    int awpNo = 0, machineGunNo = 0, pistolNo = 0;
    int awpBulletNum = 0, machineGunBulletNum = 0, pistolBulletNum = 0;
    LSWeapon* weapon = nullptr;

    // aiming and view
    LSGameViewMapLayer* mapLayer = nullptr;
    engine::Sprite* gunFocus = nullptr;
    engine::Vec2 gunFocusPos;
    engine::Sprite* awpMask = nullptr;
    engine::Sprite* gunSprite = nullptr;
    engine::Sprite* shootSpark = nullptr;
    float moveDeltaX = 0, moveDeltaY = 0;
    float coverLift = 0;  // how far the cover's moves have raised the map
    int swayDirection = 1;
    float swayOffset = 0, recoilOffset = 0;
    TouchPointMap touchPoints;
    // Processor-clock readings per touch id 0..9; long, because microseconds
    // of processor time outgrow an int after about 35 minutes.
    std::int64_t lastMoveClock[10] = {};
    bool hasHandleTouchInAdytum = false, isHidePressed = false;
    // The finger that closed a room, held until it lifts; kept alive so that a
    // later finger can never be mistaken for it.
    engine::RefPtr<engine::Touch> roomClosingTouch;

    // doors and rooms
    bool isDoorsShown = false;
    int doorKinds[3] = {0, 0, 0};
    int currentDoor = 0;
    engine::RefArray<LSAdytum> rooms;

    // HUD
    engine::SpriteBatchNode* hudBatch = nullptr;
    engine::Sprite* hideButton = nullptr;
    engine::Sprite* wall = nullptr;
    engine::Sprite* shootButton = nullptr;
    engine::Sprite* loadBulletButton = nullptr;
    engine::Sprite* switchWeaponButton = nullptr;
    engine::Sprite* menuButton = nullptr;
    engine::Sprite* weaponIcon = nullptr;
    engine::Label* bulletLabel = nullptr;
    engine::Sprite* lifeBarBack = nullptr;
    engine::ProgressTimer* lifeBar = nullptr;
    engine::Label* timeLabel = nullptr;
    engine::Label* npcNumLabel = nullptr;
    engine::Label* moneyLabel = nullptr;
    engine::Sprite* leftHint = nullptr;
    engine::Sprite* rightHint = nullptr;
    bool isLeftHintBlinking = false, isRightHintBlinking = false;

    // effects
    engine::RefPtr<LSParticleBomb> explosion;
};
