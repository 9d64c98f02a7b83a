tarvex-record 2
n volume 7
n sfx 10
b 1player false
end
