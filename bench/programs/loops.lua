local function run()
    local sum = 0
    for i = 0, 1999 do
        for j = 0, 1999 do
            sum = sum + (i * j + j) % 7
        end
    end
    return sum
end

return run
