-- Fades from curve 1 to curve 2 and back, one step per redraw (frame).
require "qiro_tonecurve"
local t = frame % 510
if t > 255 then t = 510 - t end          -- 0..255..0
local mix = Qiro.get_tonecurve(1, 2, t)  -- a new 256-byte curve each call
Qiro.set_tonecurve(pixels, width, height, mix, mix, mix)
