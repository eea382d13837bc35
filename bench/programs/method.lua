local Counter = {}
Counter.__index = Counter

function Counter.new()
    return setmetatable({ total = 0 }, Counter)
end

function Counter:Add(v)
    self.total = self.total + v
end

function Counter:Get()
    return self.total
end

local function run()
    local c = Counter.new()
    for i = 0, 999999 do
        c:Add(i % 10)
    end
    return c:Get()
end

return run
