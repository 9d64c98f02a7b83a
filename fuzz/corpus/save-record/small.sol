tarvex-record 1
n Lives 3
b 1player true
n %20odd%25name -0.5e-3

