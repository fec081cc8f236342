# Shared by the end-to-end scripts that need a grown identifier table
# (sourced). make_names_source FILE: a C source of 300,000 names, far past
# the fixed table's 4001 slots, in no order, all beginning with the same
# 33 characters, more than the sort's keys hold, so that the sort compares
# whole names; its sort takes the better part of a second.
make_names_source() {
  awk 'BEGIN { for (i = 0; i < 75000; i++) {
         printf "int"
         for (k = 0; k < 4; k++) printf "%s table_entry_sorted_by_its_number_%06d", k ? "," : "", (i * 4 + k) * 7919 % 300007
         printf ";\n" } }' >"$1"
}
