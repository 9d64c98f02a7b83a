tarvex-record 1
n Lives 2x
