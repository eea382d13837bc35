local function run()
    local f = function(x) return x * 2 + 1 end
    local sum = 0
    for i = 0, 1999999 do
        sum = sum + f(i % 100)
    end
    return sum
end

return run
