# bash completion for clipwright-cli                               -*- shell-script -*-
# Options come from the program's --help, the keys of --set from its --list-keys, so that
# both stay in step with the program that is being completed.

_clipwright_cli()
{
    local cur prev words cword
    _init_completion -n = || return

    local program=${1/#\~/$HOME}
    case $prev in
        --project)
            _filedir cwpf
            return
            ;;
        --save-project | --output)
            _filedir
            return
            ;;
        --set)
            if [[ $cur != *=* ]]; then
                local keys
                keys=$("$program" --list-keys 2>/dev/null)
                COMPREPLY=($(compgen -W "$keys" -S = -- "$cur"))
                compopt -o nospace
            fi
            return
            ;;
        --link | --time | --oembed-url)
            return
            ;;
    esac

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '$(_parse_help "$program")' -- "$cur"))
        [[ ${COMPREPLY-} == *= ]] && compopt -o nospace
        return
    fi
    _filedir
} &&
    complete -F _clipwright_cli clipwright-cli

# ex: filetype=sh
