local function run()
    local total = 0
    for r = 0, 19 do
        local s = ""
        for i = 0, 2999 do
            s = s .. i .. ","
        end
        total = total + #s
    end
    return total
end

-- Times run() inside the process in CPU time (os.clock), so interpreter start-up and
-- waiting on a busy machine do not count:
-- prints the checksum, then "time_ms" and the best of N runs (N = first argument, default 1).
local repeats = tonumber(arg and arg[1]) or 1
local best, result = math.huge, nil
for _ = 1, repeats do
    local t0 = os.clock()
    result = run()
    local t = os.clock() - t0
    if t < best then best = t end
end
print(result)
print(string.format("time_ms %.3f", best * 1000))
