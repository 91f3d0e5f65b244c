"""The level loader and the gameplay manager, wired to the scene's objects."""

from .primitives import GPM, obj


def level_manager(levels):
    """The level loader: each level's root and start point, and the objects
    its steps switch on (each level module's WIRING, in level order)."""
    fields = {
        "type": "LevelManager", "gpm": GPM,
        "levels": ["/Levels/L%d" % level.NUMBER for level in levels],
        "startingPoints": ["/Starts/S%d" % level.NUMBER for level in levels]}
    for level in levels:
        fields.update(level.wiring())
    return obj("LevelManager", comps=[fields])


def game_play_manager():
    return obj("GamePlayManager", comps=[{
        "type": "GamePlayManager", "player": "/Truck", "robot": "/Robot", "robotShower": "/Robot/Shower",
        "mainCam": "/MainCam", "roboCam": "/RoboCam", "mainCanvas": "/MainCanvas",
        "carControls": "/MainCanvas/CarControls", "roboControls": "/MainCanvas/RoboControls",
        "pausePanel": "/PausePanel", "levelFailPanel": "/LevelFailPanel", "levelCompletePanel": "/LevelCompletePanel",
        "confirmPanel": "/ConfirmPanel", "rateUsPanel": "/RateUsPanel", "unlockPanel": "/UnlockPanel",
        "lm": "/LevelManager", "time": "/MissionTimer", "dialogScript": "/Dialog",
        "rewardText": "/LevelFailPanel/RewardText", "nextBtn": "/LevelCompletePanel/NextBtn",
        "arrow": "/Truck/Arrow", "arrow2": "/Robot/Arrow2",
        "radialProgressBar": "/MainCanvas/RadialProgressBar", "loadingBar": "/MainCanvas/RadialProgressBar/LoadingBar",
        "siren": "/Truck/Siren", "changeControlsBtn": "/MainCanvas/CarControls/ChangeControlsBtn",
        "steeringBtn": "steering_wheel", "ButtonBtn": "steering_buttons",
        "tiltBtn": "steering_tilt",
        "BtnSound": "/Sounds/BtnSound", "crashSound": "/Sounds/CrashSound", "listener": "/Listener",
        "nativeAd": "/NativeAd"}])
