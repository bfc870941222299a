-- Rotates the selected curve by a quarter turn of its input range for red
-- only: byte i of the result is entry (i + 64) mod 256 of the curve.
require "qiro_tonecurve"
local rotated = Qiro.get_tonecurve(curve, 64)
Qiro.set_tonecurve(pixels, width, height, rotated)  -- green, blue, alpha: curve 0
