// The company picker of the lists and the person form: one company or several, from the
// local company table, choosing the current company by itself once when nothing is set.
import { useEffect, useRef, useState, useSyncExternalStore } from 'react'
import { empresaStore, type OpcaoEmpresa } from '../../../dados/empresa'
import { useTraducao } from '../../../shell/i18n'
import { juntarClasses, Label, MultiSelect, SearchableSelect, type Opcao } from '../../../shell/ui'

let opcoesGuardadas: OpcaoEmpresa[] | null = null
let lendo: Promise<OpcaoEmpresa[]> | null = null

/** The companies, read on the first picker's mount and kept for the process. */
export function useOpcoesEmpresa(): OpcaoEmpresa[] | null {
  const [opcoes, setOpcoes] = useState(opcoesGuardadas)
  useEffect(() => {
    if (opcoesGuardadas) return
    let vivo = true
    lendo ??= empresaStore.opcoesDeEmpresa().then(
      (l) => (opcoesGuardadas = l),
      () => {
        lendo = null
        return []
      },
    )
    void lendo.then((l) => vivo && setOpcoes(l))
    return () => {
      vivo = false
    }
  }, [])
  return opcoes
}

/** For tests: forget the kept companies. */
export function esquecerOpcoesEmpresa(): void {
  opcoesGuardadas = null
  lendo = null
}

export function empresaAtual(): number | null {
  return empresaStore.idDaEmpresa() ?? empresaStore.empresasDoGrupo()[0] ?? null
}

/**
 * The automatic choice, or null for none: every company (multiple mode with `defaultAll`),
 * else the current company when it is among the options.
 */
export function escolhaAutomatica(
  modo: 'single' | 'multiplo',
  valor: number | null | readonly number[],
  opcoes: readonly OpcaoEmpresa[] | null,
  atual: number | null,
  { autoDefault = true, defaultAll = false }: { autoDefault?: boolean; defaultAll?: boolean } = {},
): number | number[] | null {
  const vazio = valor === null || valor === undefined || (Array.isArray(valor) && valor.length === 0)
  if (!vazio || !opcoes || opcoes.length === 0) return null
  if (modo === 'multiplo' && defaultAll) return opcoes.map((o) => o.id)
  if (autoDefault && atual !== null && opcoes.some((o) => o.id === atual)) return modo === 'multiplo' ? [atual] : atual
  return null
}

interface Base {
  autoDefault?: boolean
  label?: string
  hideLabel?: boolean
  disabled?: boolean
  className?: string
}

export type SeletorEmpresaProps =
  | (Base & { modo?: 'single'; valor: number | null; onChange: (id: number | null) => void; opcaoTodas?: boolean; rotuloTodas?: string })
  | (Base & { modo: 'multiplo'; valor: number[]; onChange: (ids: number[]) => void; defaultAll?: boolean; labelAbove?: boolean; renderAsBadges?: boolean })

export function SeletorEmpresa(props: SeletorEmpresaProps) {
  const { t } = useTraducao()
  const opcoes = useOpcoesEmpresa()
  const atual = useSyncExternalStore(empresaStore.subscribe, empresaAtual, empresaAtual)
  const feitoPara = useRef<number | null | undefined>(undefined)

  useEffect(() => {
    if (feitoPara.current === atual || !opcoes) return
    const escolha = escolhaAutomatica(props.modo ?? 'single', props.valor, opcoes, atual, {
      autoDefault: props.autoDefault,
      defaultAll: props.modo === 'multiplo' ? props.defaultAll : false,
    })
    // done once per current company: clearing the value later does not fill it again
    feitoPara.current = atual
    if (escolha === null) return
    if (props.modo === 'multiplo') props.onChange(escolha as number[])
    else props.onChange(escolha as number)
    // eslint-disable-next-line react-hooks/exhaustive-deps -- the props as they stand when the list or the company arrives: a new handler does not choose again
  }, [opcoes, atual])

  const lista: Opcao[] = (opcoes ?? []).map((o) => ({ value: String(o.id), label: o.descricao }))

  if (props.modo === 'multiplo') {
    return (
      <div className={props.className}>
        <MultiSelect
          label={props.label ?? t('common.companies')}
          hideLabel={props.hideLabel}
          labelAbove={props.labelAbove}
          renderAsBadges={props.renderAsBadges}
          options={lista}
          selected={props.valor.map(String)}
          onChange={(vs) => props.onChange(vs.map(Number).filter((n) => Number.isFinite(n)))}
          showSelectAll
          selectAllLabel={t('common.allFemale')}
          summarizeAfter={2}
          disabled={props.disabled}
        />
      </div>
    )
  }

  const comTodas = props.opcaoTodas && lista.length > 1 ? [{ value: '0', label: props.rotuloTodas ?? t('common.allFemale') }, ...lista] : lista
  return (
    <div className={juntarClasses('flex flex-col gap-1.5', props.className)}>
      {!props.hideLabel && <Label>{props.label ?? t('common.company')}</Label>}
      <SearchableSelect
        options={comTodas}
        value={props.valor === null || props.valor === undefined ? '' : String(props.valor)}
        onValueChange={(v) => props.onChange(v === '' ? null : Number(v))}
        placeholder={t('common.companyPlaceholder')}
        searchPlaceholder={t('common.companySearch')}
        disabled={props.disabled}
      />
    </div>
  )
}
