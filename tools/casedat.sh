# The batch runner's files for one case in the current folder, for the shell tools: $BATCH.DIR
# with the job name, the job log <job>.out with its first line, and the case records in
# $casedat.inp, every line ended by CR LF.
#   . tools/casedat.sh
#   write_batch_case JOB 'LOG LINE' 'RECORD1' 'RECORD2' 'RECORD3' ['RECORD4']
write_batch_case() {
  local job=$1 log_line=$2
  shift 2
  printf '%s\r\n' "$job" > '$BATCH.DIR'
  printf '%s\r\n' "$log_line" > "$job.out"
  printf '%s\r\n' "$@" > '$casedat.inp'
}
