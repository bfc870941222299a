// The module has no work of its own at load or unload: every face is set up
// by the host's or the script's first call. This unit only anchors the link.
