// The browser's vibration for the engine's haptics (WebHaptics.cpp). A call before the player's
// first touch earns the browser's console warning and does nothing, so none is made then.
addToLibrary({
  horde_vibrate: (milliseconds) => {
    if (typeof navigator.vibrate !== 'function') return;
    if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return;
    navigator.vibrate(milliseconds);
  },
});
