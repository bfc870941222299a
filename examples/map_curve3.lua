-- Red, green and blue through curve 3, whatever the track bar shows.
-- In the preview program: qiro_tonecurve_preview --script map_curve3.lua
-- (globals pixels, width, height, curve and frame are set by the preview).
require "qiro_tonecurve"
local c3 = Qiro.get_tonecurve(3)   -- a pointer into the live bank: edits show at once
Qiro.set_tonecurve(pixels, width, height, c3, c3, c3)
