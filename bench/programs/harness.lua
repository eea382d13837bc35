-- lua5.4 harness.lua PROGRAM.lua [N]: runs the program's run() N times (default 1) and times it
-- in CPU time (os.clock), so interpreter start-up and waiting on a busy machine do not count;
-- prints the checksum, then "time_ms" and the best run.
local run = dofile(arg[1])
local repeats = tonumber(arg[2]) or 1
local best, result = math.huge, nil
for _ = 1, repeats do
    local t0 = os.clock()
    result = run()
    local t = os.clock() - t0
    if t < best then best = t end
end
print(result)
print(string.format("time_ms %.3f", best * 1000))
