local function run()
    local sum = 0
    for i = 0, 1999 do
        for j = 0, 1999 do
            sum = sum + (i * j + j) % 7
        end
    end
    return sum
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
