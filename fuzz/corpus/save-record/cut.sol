tarvex-record 2
n volume 7
n sfx 1