# The worst-case input files of the benchmarks, sourced by them: a path of
# N track points and three turns that together fill the 200 points of the
# table.  Both functions write into the current folder.

# PATH_INPUT.txt with N track points: a staircase descent from 29000 ft in
# which level parts and descents alternate point by point, so that many
# points get a level-end cross line; splay on, wind 25 kt.
make_path_input() {
  local n=$1
  {
    printf ' 01 ORVEK Path input file <PATH_INPUT.txt>\r\n 02\r\n 03\r\n 04\r\n'
    printf ' 05  Start Position\r\n 06  --------------\r\n'
    printf ' 07  Latitude  (deg w/decimal) [(+)=North,(-)=South]  =   -0.030080\r\n'
    printf ' 08  Longitude (deg w/decimal) [(+)=East ,(-)=West ]  =  -78.512139\r\n'
    printf ' 09  True Bearing  (degrees of angle)                 =  172.69\r\n 10\r\n'
    printf ' 11  Delta ISA  (degrees Celcius)                     =  12.\r\n 12\r\n'
    printf ' 13  Wind: \r\n'
    printf ' 14  ----               Wind Magnitude value in Knots =  25.\r\n'
    printf ' 15    Degrees True bearing from where wind is coming = 090.\r\n 16\r\n'
    printf ' 17  Splay: \r\n'
    printf ' 18  -----     0.=Do Not add Splay   1.=Do Add Splay  =   1.\r\n'
    printf ' 19            Splay to each side of track (in feet)  = 24305.\r\n 20\r\n 21\r\n 22\r\n'
    printf ' 23            Altitude Type                          =   0.\r\n 24\r\n 25\r\n'
    printf ' 26  Total amount of track points                     = %4d.\r\n' "$n"
    for row in $(seq 27 43); do printf ' %02d\r\n' "$row"; done
    awk -v n="$n" 'BEGIN {
      for (k = 1; k <= n; k++) {
        trk = (k - 1) * 617643.0 / (n - 1);
        alt = 29000 - int(k / 2) * int(27000 / n * 2);
        printf "    %3d   %10.1f%10.1f%10.3f\r\n", k, trk, alt, (k - 1) * 0.15;
      }
    }'
  } > PATH_INPUT.txt
}

# Three turns: left 105, right 175, right 40 degrees.
make_turn_input() {
  {
    printf ' 01\r\n 02\r\n 03\r\n 04\r\n'
    printf ' 05 Total Amount of Turns   (max of 3 turns allowed)  =             3.\r\n 06\r\n 07\r\n 08\r\n'
    printf ' 09 Turn START TRACK DISTANCE from initial point (ft) =  28200.\r\n'
    printf ' 10 Constant RADIUS of Turn (ft)                      =  51000.\r\n'
    printf ' 11 Turn End HEADING CHANGE (deg) (+)=Right,(-)=Left  =   -105.\r\n'
    printf ' 12 Gardient Decrement due to turn (%% value)          =    1.10\r\n 13\r\n 14\r\n 15\r\n'
    printf ' 16 Turn START TRACK DISTANCE from initial point (ft) = 300100.\r\n'
    printf ' 17 Constant RADIUS of Turn (ft)                      =  47000.\r\n'
    printf ' 18 Turn End HEADING CHANGE (deg) (+)=Right,(-)=Left  =    175.\r\n'
    printf ' 19 Gardient Decrement due to turn (%% value)          =    1.10\r\n 20\r\n 21\r\n 22\r\n'
    printf ' 23 Turn START TRACK DISTANCE from initial point (ft) = 400100.\r\n'
    printf ' 24 Constant RADIUS of Turn (ft)                      =  39250.\r\n'
    printf ' 25 Turn End HEADING CHANGE (deg) (+)=Right,(-)=Left  =     40.\r\n'
    printf ' 26 Gardient Decrement due to turn (%% value)          =    1.10\r\n 27\r\n 28\r\n'
    printf ' 29  Apply Greadient decrements during Level Flight   =      1.\r\n'
  } > TURN_INPUT.txt
}

# The most input points (138 down to 100) whose turns stay within the 200
# points of the table: writes both input files and prints the count, or
# fails.  The arguments are the command that runs orvek in this folder.
make_worst_case_inputs() {
  make_turn_input
  local n
  for n in $(seq 138 -1 100); do
    make_path_input "$n"
    rm -f allTracks.txt
    if "$@" && [ -f allTracks.txt ]; then
      echo "$n"
      return 0
    fi
  done
  echo "no worst-case input found" >&2
  return 1
}
