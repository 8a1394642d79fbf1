// The customer field: a name, document or phone searched in the local people tables, the
// matches to pick from, the advanced search (F3) and the registration (F5) in the person
// picker; once chosen, the customer as a card.
import { useNavigate } from '@tanstack/react-router'
import { Pencil, RefreshCw, Search } from 'lucide-react'
import { useEffect, useRef, useState, useSyncExternalStore, type KeyboardEvent } from 'react'
import { empresaStore } from '../../../dados/empresa'
import { mascararDocumento } from '../../../shell/documentos'
import { useTraducao } from '../../../shell/i18n'
import { classificarBusca, juntarPartes } from '../../../shell/textos'
import { Button, Input, juntarClasses, Kbd, Label, marcaFocoInicial, TextoDeUmaLinha } from '../../../shell/ui'
import type { TipoRelacao } from '../formulario'
import { paisEhParaguai } from '../pais'
import { pessoasService, type PessoaResumo } from '../pessoasService'
import { SelecionarPessoaDialog, type PessoaEscolhida, type VisaoSelecao } from './SelecionarPessoaDialog'

export interface CampoClienteProps {
  value: PessoaEscolhida | null
  onChange: (p: PessoaEscolhida | null) => void
  label?: string
  required?: boolean
  disabled?: boolean
  placeholder?: string
  autoFocus?: boolean
  /** The search box is the first focus of the dialog the field sits in. */
  focoInicial?: boolean
  showAdvancedSearch?: boolean
  hideCreate?: boolean
  tipoPessoa?: TipoRelacao[]
  onView?: (p: PessoaEscolhida) => void
  aoTrocar?: () => void
  onPickerVisibleChange?: (aberto: boolean) => void
  className?: string
}

const paisDaEmpresa = () => empresaStore.atual()?.pais ?? ''

/** The first letter of the name in upper case, "?" without a name. */
export const inicialDoCliente = (nome: string | null | undefined) => {
  const c = Array.from(String(nome ?? '').trim())[0]
  return c ? c.toLocaleUpperCase('pt-BR') : '?'
}

/** Whether the chosen customer must be read for its name and trade name: only when it has no fantasia member at all. */
export const precisaLerCliente = (v: PessoaEscolhida | null): v is PessoaEscolhida => !!v && !!v.id && !('fantasia' in v)

function Inicial({ nome }: { nome: string | null | undefined }) {
  return <span className="flex size-9 shrink-0 items-center justify-center rounded-full bg-primary/10 font-semibold text-primary">{inicialDoCliente(nome)}</span>
}

export function CampoCliente({
  value,
  onChange,
  label,
  required = false,
  disabled = false,
  placeholder,
  autoFocus = false,
  focoInicial = false,
  showAdvancedSearch = true,
  hideCreate = false,
  tipoPessoa = ['cliente'],
  onView,
  aoTrocar,
  onPickerVisibleChange,
  className,
}: CampoClienteProps) {
  const { t } = useTraducao()
  const navegar = useNavigate()
  const pais = useSyncExternalStore(empresaStore.subscribe, paisDaEmpresa, paisDaEmpresa)
  const [texto, setTexto] = useState('')
  const [resultados, setResultados] = useState<PessoaResumo[]>([])
  const [buscou, setBuscou] = useState(false)
  const [buscando, setBuscando] = useState(false)
  const [lido, setLido] = useState<{ nome: string; fantasia: string } | null>(null)
  const [lendo, setLendo] = useState(false)
  const [picker, setPicker] = useState<VisaoSelecao | null>(null)
  const entrada = useRef<HTMLInputElement>(null)
  const lista = useRef<HTMLDivElement>(null)
  const focarEntrada = useRef(false)
  const pedido = useRef(0)
  // Searches can overlap (Enter again while one is out); only the newest may fill the results,
  // and clearing or choosing turns every search still out into a stale one.
  const busca = useRef(0)

  const rotulo = label ?? t('pessoas.cliente')
  const vazio = !value
  const textoDoPlaceholder = placeholder ?? (paisEhParaguai(pais) ? t('pessoas.buscaInteligentePy') : t('pessoas.buscaInteligente'))

  const ler = async (v: PessoaEscolhida) => {
    const n = ++pedido.current
    setLendo(true)
    try {
      const r = await pessoasService.obter<{ nome?: unknown; fantasia?: unknown }>(v.id)
      if (n === pedido.current) setLido({ nome: String(r?.nome ?? ''), fantasia: String(r?.fantasia ?? '') })
    } catch {
      if (n === pedido.current) setLido({ nome: '', fantasia: '' })
    } finally {
      if (n === pedido.current) setLendo(false)
    }
  }

  const idLido = precisaLerCliente(value) ? value.id : null
  useEffect(() => {
    setLido(null)
    pedido.current++
    setLendo(false)
    if (idLido !== null && value) void ler(value)
    // eslint-disable-next-line react-hooks/exhaustive-deps -- read once per chosen id
  }, [idLido])

  useEffect(() => {
    if (vazio && focarEntrada.current) {
      focarEntrada.current = false
      entrada.current?.focus()
    }
  }, [vazio])

  const limpar = () => {
    busca.current++
    setBuscando(false)
    setTexto('')
    setResultados([])
    setBuscou(false)
  }
  const escolher = (p: PessoaEscolhida) => {
    limpar()
    onChange(p)
  }
  const buscar = async () => {
    if (disabled) return
    const n = ++busca.current
    const b = classificarBusca(texto)
    if (b.tipo === 'vazio') {
      setResultados([])
      setBuscou(false)
      setBuscando(false)
      return
    }
    setBuscando(true)
    try {
      const achados = await pessoasService.listar({ termo: texto, tipoPessoa, minimoParaBuscar: true })
      if (n !== busca.current) return
      setResultados(achados)
      setBuscou(true)
    } catch {
      if (n === busca.current) setResultados([])
    } finally {
      if (n === busca.current) setBuscando(false)
    }
  }
  const abrirPicker = (v: VisaoSelecao) => {
    setPicker(v)
    onPickerVisibleChange?.(true)
  }
  const fecharPicker = () => {
    setPicker(null)
    onPickerVisibleChange?.(false)
  }

  const podeBuscaAvancada = showAdvancedSearch
  const podeCadastrar = !hideCreate
  const aoTeclarNoCampo = (e: KeyboardEvent<HTMLDivElement>) => {
    if (e.key !== 'F3' && e.key !== 'F5') return
    if (!vazio || picker !== null || disabled) return
    if (e.key === 'F3' && !podeBuscaAvancada) return
    if (e.key === 'F5' && !podeCadastrar) return
    e.preventDefault()
    e.stopPropagation()
    abrirPicker(e.key === 'F3' ? 'lista' : 'cadastro')
  }
  const itens = () => Array.from(lista.current?.querySelectorAll<HTMLElement>('[data-resultado-cliente]') ?? [])
  const aoTeclarNoResultado = (e: KeyboardEvent<HTMLElement>, i: number, r: PessoaResumo) => {
    if (e.key === 'ArrowDown') {
      e.preventDefault()
      itens()[i + 1]?.focus()
    } else if (e.key === 'ArrowUp') {
      e.preventDefault()
      if (i === 0) entrada.current?.focus()
      else itens()[i - 1]?.focus()
    } else if (e.key === 'Escape') {
      e.preventDefault()
      e.stopPropagation()
      entrada.current?.focus()
    } else if (e.key === 'Enter') {
      e.preventDefault()
      e.stopPropagation()
      escolher(r)
    }
  }

  const seletor = (
    <SelecionarPessoaDialog
      open={picker !== null}
      visaoInicial={picker ?? 'lista'}
      termoInicial={texto}
      tiposPermitidos={tipoPessoa}
      hideCreate={hideCreate}
      onClose={fecharPicker}
      onSelect={escolher}
    />
  )

  if (value) {
    const nome = lido?.nome || value.nome || ''
    const fantasia = 'fantasia' in value ? (value.fantasia ?? '') : (lido?.fantasia ?? '')
    return (
      <div className={juntarClasses('flex flex-col gap-1', className)} data-campo-cliente="" data-cliente-escolhido={value.id}>
        {rotulo !== '' && <Label>{rotulo}</Label>}
        {/* the actions share the id's line, so the name has the card's whole width: a narrow place (the sale footer) cuts only a name too long for it, whole on hover and focus */}
        <div className="flex items-start gap-3 rounded-md border p-2">
          <Inicial nome={nome} />
          <div className="min-w-0 flex-1">
            <div className="flex items-center gap-1">
              <p className="min-w-0 flex-1 truncate text-xs text-muted-foreground">#{value.id}</p>
              <Button
                type="button"
                variant="ghost"
                size="icon"
                className="size-7"
                title={t('pessoas.editarCadastro')}
                onClick={() => (onView ? onView(value) : void navegar({ to: '/pessoas/$id', params: { id: String(value.id) } }))}
              >
                <Pencil className="size-4" />
              </Button>
              <Button type="button" variant="ghost" size="icon" className="size-7" title={t('pessoas.atualizarCadastro')} disabled={lendo} onClick={() => void ler(value)}>
                <RefreshCw className={juntarClasses('size-4', lendo && 'animate-spin')} />
              </Button>
              {!disabled && (
                <Button
                  type="button"
                  variant="outline"
                  size="sm"
                  className="h-7"
                  onClick={() => {
                    if (aoTrocar) return aoTrocar()
                    limpar()
                    focarEntrada.current = true
                    onChange(null)
                  }}
                >
                  {t('pessoas.trocar')}
                </Button>
              )}
            </div>
            <TextoDeUmaLinha texto={nome} className="font-medium leading-tight" data-nome-cliente="" />
            {fantasia !== '' && (
              <p className="truncate text-xs text-muted-foreground" title={fantasia}>
                {fantasia}
              </p>
            )}
          </div>
        </div>
        {seletor}
      </div>
    )
  }

  const semResultado = buscou && resultados.length === 0
  const erroObrigatorio = required && vazio
  return (
    <div className={juntarClasses('flex flex-col gap-1', className)} data-campo-cliente="" onKeyDown={aoTeclarNoCampo}>
      <div className="flex min-h-5 items-center justify-between gap-2">
        {rotulo !== '' ? (
          <Label className={juntarClasses(erroObrigatorio && 'text-destructive')}>
            {rotulo}
            {required && ' *'}
          </Label>
        ) : (
          <span />
        )}
        {!semResultado && !disabled && (
          <div className="flex items-center gap-1">
            {podeBuscaAvancada && (
              <Button type="button" variant="ghost" size="sm" className="h-6 px-2 text-xs" onClick={() => abrirPicker('lista')} data-acao-cliente="busca">
                <Search className="size-3" />
                {t('pessoas.buscaAvancada')} <Kbd>F3</Kbd>
              </Button>
            )}
            {podeCadastrar && (
              <Button type="button" variant="ghost" size="sm" className="h-6 px-2 text-xs" onClick={() => abrirPicker('cadastro')} data-acao-cliente="cadastrar">
                {t('pessoas.cadastrar')} <Kbd>F5</Kbd>
              </Button>
            )}
          </div>
        )}
      </div>
      <div className="flex gap-1">
        <Input
          ref={entrada}
          value={texto}
          disabled={disabled}
          autoFocus={autoFocus}
          placeholder={textoDoPlaceholder}
          className={juntarClasses(erroObrigatorio && 'border-destructive')}
          data-busca-cliente=""
          {...(focoInicial ? { [marcaFocoInicial]: '' } : {})}
          onChange={(e) => setTexto(e.target.value)}
          onKeyDown={(e) => {
            // Ctrl+Enter belongs to the form around the field (it confirms there)
            if (e.key === 'Enter' && !e.ctrlKey && !e.metaKey && !e.altKey) {
              e.preventDefault()
              e.stopPropagation()
              void buscar()
            } else if (e.key === 'ArrowDown' && resultados.length > 0) {
              e.preventDefault()
              itens()[0]?.focus()
            }
          }}
        />
        <Button type="button" variant="outline" size="icon" title={t('pessoas.buscar')} disabled={disabled || buscando} onClick={() => void buscar()} data-buscar-cliente="">
          {buscando ? <span className="size-4 animate-spin rounded-full border-2 border-current border-t-transparent" data-buscando="" /> : <Search className="size-4" />}
        </Button>
      </div>
      {resultados.length > 0 && (
        <div ref={lista} role="listbox" className="max-h-64 overflow-y-auto rounded-md border" data-resultados-cliente="">
          {resultados.map((r, i) => (
            <div
              key={r.id}
              role="option"
              aria-selected={false}
              tabIndex={0}
              data-resultado-cliente={r.id}
              className="flex cursor-pointer items-center gap-3 px-2 py-1.5 outline-none hover:bg-accent focus:bg-accent"
              onClick={() => escolher(r)}
              onKeyDown={(e) => aoTeclarNoResultado(e, i, r)}
            >
              <Inicial nome={r.nome} />
              <div className="min-w-0 flex-1">
                <p className="truncate text-sm font-medium">{r.nome}</p>
                {juntarPartes([r.fantasia, r.cpf_cnpj ? mascararDocumento(r.cpf_cnpj) : null]) !== '' && (
                  <p className="truncate text-xs text-muted-foreground">{juntarPartes([r.fantasia, r.cpf_cnpj ? mascararDocumento(r.cpf_cnpj) : null])}</p>
                )}
              </div>
              <span className="text-xs text-muted-foreground">#{r.id}</span>
            </div>
          ))}
        </div>
      )}
      {semResultado && (
        <div className="flex flex-wrap items-center gap-2 rounded-md border border-dashed p-2 text-sm" data-sem-resultado="">
          <span className="text-muted-foreground">{t('pessoas.nenhumResultado')}</span>
          {podeBuscaAvancada && (
            <Button type="button" variant="outline" size="sm" onClick={() => abrirPicker('lista')}>
              {t('pessoas.abrirBuscaAvancada')} <Kbd>F3</Kbd>
            </Button>
          )}
          {podeCadastrar && (
            <Button type="button" variant="outline" size="sm" onClick={() => abrirPicker('cadastro')}>
              {t('pessoas.cadastrar')} <Kbd>F5</Kbd>
            </Button>
          )}
        </div>
      )}
      {seletor}
    </div>
  )
}

/** The customer picker of the sale and after-sale screens is this field. */
export const CampoPessoa = CampoCliente
