-- Minimal test runner shared by the Lua test files: named cases, a closing
-- "N passed, N failed" line, and a non-zero exit when anything failed.
local harness = {}
local cases = {}
local before_each = function() end

function harness.case(name, fn) cases[#cases + 1] = { name = name, fn = fn } end

-- fn runs before every case, so that each case starts from the same state.
function harness.before_each(fn) before_each = fn end

function harness.eq(got, want, what)
  if got ~= want then
    error(string.format("%s: got %s, want %s", what or "value", tostring(got), tostring(want)), 2)
  end
end

function harness.raises(pattern, fn, ...)
  local ok, err = pcall(fn, ...)
  if ok then error("expected an error matching " .. pattern, 2) end
  if not string.find(tostring(err), pattern, 1, true) then
    error("error '" .. tostring(err) .. "' does not contain '" .. pattern .. "'", 2)
  end
end

function harness.run()
  local passed, failed = 0, 0
  for _, c in ipairs(cases) do
    local ok, err = pcall(function() before_each() c.fn() end)
    if ok then
      passed = passed + 1
    else
      failed = failed + 1
      io.write("FAIL ", c.name, ": ", tostring(err), "\n")
    end
  end
  io.write(string.format("%d passed, %d failed\n", passed, failed))
  os.exit(failed == 0 and 0 or 1)
end

return harness
