-- Loads the module, writes two curves into the bank, blends them, and maps a
-- small pixel buffer through the blend. The buffer comes from the test-only
-- module testbuf, since pure Lua cannot make raw bytes.
-- Usage: lua demo_map_buffer.lua MODULE_DIR TESTBUF_DIR
local module_dir, support_dir = arg[1], arg[2]
package.cpath = module_dir .. "/?.auf;" .. module_dir .. "/?.so;" .. support_dir .. "/?.dll;"
  .. support_dir .. "/?.so;" .. package.cpath
require "qiro_tonecurve"
local tb = require "testbuf"

-- Curve 1: identity; curve 2: inverted. The bank is live: writing through the
-- pointer that get_tonecurve hands out changes what every later call sees.
local id, inv = {}, {}
for i = 0, 255 do id[#id + 1] = string.char(i); inv[#inv + 1] = string.char(255 - i) end
tb.write(Qiro.get_tonecurve(1), 0, table.concat(id))
tb.write(Qiro.get_tonecurve(2), 0, table.concat(inv))
tb.write(Qiro.get_tonecurve(0), 0, table.concat(id))  -- curve 0 is what missing curves use

local quarter = Qiro.get_tonecurve(1, 2, 64)  -- a quarter of the way to the inversion

local w, h = 4, 2
local buf = tb.new(w * h * 4)
for i = 0, w * h - 1 do
  tb.set(buf, 4 * i, i * 32)          -- blue
  tb.set(buf, 4 * i + 1, 255 - i * 32) -- green
  tb.set(buf, 4 * i + 2, i * 16)      -- red
  tb.set(buf, 4 * i + 3, 255)         -- alpha
end

local function show(label)
  io.write(label)
  for i = 0, w * h - 1 do
    io.write(string.format(" %02X%02X%02X%02X", tb.get(buf, 4 * i + 3), tb.get(buf, 4 * i + 2),
      tb.get(buf, 4 * i + 1), tb.get(buf, 4 * i)))
  end
  io.write("\n")
end

show("before (AARRGGBB):")
-- Red and blue through the blend, green through curve 2, alpha unchanged (curve 0).
Qiro.set_tonecurve(buf, w, h, quarter, Qiro.get_tonecurve(2), quarter)
show("after  (AARRGGBB):")
