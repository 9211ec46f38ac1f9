# Runs the completion function of clipwright-cli on one command line, as bash would on Tab,
# and prints the candidates, one a line:  complete.sh COMPLETION_SCRIPT LINE
source /usr/share/bash-completion/bash_completion
source "$1"
compopt() { :; }
line=$2
COMP_LINE=$line
COMP_POINT=${#line}
# The words as readline splits them: at blanks, with '=' a word of its own.
COMP_WORDS=()
read -ra parts <<<"$line"
for part in "${parts[@]}"; do
    while [[ $part == *=* ]]; do
        [[ -n ${part%%=*} ]] && COMP_WORDS+=("${part%%=*}")
        COMP_WORDS+=("=")
        part=${part#*=}
    done
    [[ -n $part ]] && COMP_WORDS+=("$part")
done
[[ $line == *" " ]] && COMP_WORDS+=("")
COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
COMPREPLY=()
_clipwright_cli "${COMP_WORDS[0]}" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
printf '%s\n' "${COMPREPLY[@]}" | sort
