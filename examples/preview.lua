-- The preview program's default script: red, green and blue of the picture
-- through the curve that the track bar selects; alpha through curve 0.
-- Globals set by the preview: pixels, width, height, curve, frame.
require "qiro_tonecurve"
local c = Qiro.get_tonecurve(curve)
Qiro.set_tonecurve(pixels, width, height, c, c, c)
