// The person picker: the customer grid, or the registration of a new person — quick
// creation, then the full form — ending with the new person chosen.
import { useEffect, useLayoutEffect, useMemo, useRef, useState } from 'react'
import { useTraducao } from '../../../shell/i18n'
import { ListarCrudDefault, type ServicoLista, type ValoresFiltro } from '../../../shell/listas'
import { classificarBusca } from '../../../shell/textos'
import { Dialog, DialogContent, DialogDescription, DialogTitle, juntarClasses, overlayAcimaDe } from '../../../shell/ui'
import { valoresIniciaisDoRapido, type TipoRelacao } from '../formulario'
import { FormularioPessoa } from '../formulario/FormularioPessoa'
import type { ItemDeLista } from '../pessoaHelper'
import { pessoasService } from '../pessoasService'
import { CadastroRapido } from '../rapido/CadastroRapido'
import type { DadosRapido } from '../rapido/rapido'
import { colunasPessoas, corpoDaListaPessoas, filtrosIniciaisPessoas, filtrosPessoas, type LinhaPessoa } from '../lista/colunas'

export interface PessoaEscolhida {
  id: number
  nome: string | null
  fantasia?: string | null
  cpf_cnpj?: string | null
}

export type VisaoSelecao = 'lista' | 'cadastro'

export interface SelecionarPessoaDialogProps {
  open: boolean
  onClose: () => void
  onSelect: (p: PessoaEscolhida) => void
  visaoInicial?: VisaoSelecao
  hideCreate?: boolean
  termoInicial?: string
  tiposPermitidos?: TipoRelacao[]
}

/** The grid's first filter values: the searched text as the name, or its digits as the document. */
export function filtrosDoTermo(termo: string | undefined): ValoresFiltro {
  const b = classificarBusca(termo)
  if (b.tipo === 'texto') return { ...filtrosIniciaisPessoas, nome: b.texto }
  if (b.tipo === 'digitos') return { ...filtrosIniciaisPessoas, cpf_cnpj: b.digitos }
  return { ...filtrosIniciaisPessoas }
}

export function SelecionarPessoaDialog(p: SelecionarPessoaDialogProps) {
  return <Dialog open={p.open}>{p.open && <ConteudoDoSeletor {...p} />}</Dialog>
}

function ConteudoDoSeletor({ onClose, onSelect, visaoInicial = 'lista', hideCreate = false, termoInicial = '', tiposPermitidos = ['cliente'] }: SelecionarPessoaDialogProps) {
  const { t } = useTraducao()
  const [visao, setVisao] = useState<VisaoSelecao>(visaoInicial)
  const [rapido, setRapido] = useState<DadosRapido | null>(null)
  const [retomar, setRetomar] = useState<DadosRapido | undefined>(undefined)
  const [listas, setListas] = useState<{ segmentos: ItemDeLista[]; carteiras: ItemDeLista[] }>({ segmentos: [], carteiras: [] })
  const voltarDoRapido = useRef<(() => void) | null>(null)
  const conteudo = useRef<HTMLDivElement>(null)

  useEffect(() => {
    let vivo = true
    pessoasService
      .listasDeFiltro()
      .then((l) => vivo && setListas(l))
      .catch(() => vivo && setListas({ segmentos: [], carteiras: [] }))
    return () => {
      vivo = false
    }
  }, [])

  const escolher = (pessoa: PessoaEscolhida) => {
    onSelect(pessoa)
    onClose()
  }
  const colunas = useMemo(() => colunasPessoas(t), [t])
  const filtros = useMemo(() => filtrosPessoas(t, listas), [t, listas])
  const iniciais = useMemo(() => filtrosDoTermo(termoInicial), [termoInicial])
  const novo = hideCreate ? undefined : () => setVisao('cadastro')

  // F5 on the grid starts a registration (the list's own F5 stands down while a dialog is open).
  useLayoutEffect(() => {
    if (visao !== 'lista' || hideCreate) return
    const aoTeclar = (e: KeyboardEvent) => {
      const el = conteudo.current
      if (e.key !== 'F5' || e.ctrlKey || e.altKey || !el || overlayAcimaDe(el)) return
      e.preventDefault()
      setVisao('cadastro')
    }
    window.addEventListener('keydown', aoTeclar)
    return () => window.removeEventListener('keydown', aoTeclar)
  }, [visao, hideCreate])

  const aoEsc = (e: KeyboardEvent) => {
    if (visao === 'lista') {
      e.preventDefault()
      onClose()
      return
    }
    // Inside the registration Esc steps back and never closes the picker.
    e.preventDefault()
    if (rapido) setRapido(null)
    else voltarDoRapido.current?.()
  }

  const tamanho =
    visao === 'lista'
      ? 'h-[85vh] w-[95vw] max-w-none'
      : rapido
        ? 'max-h-[90vh] w-[95vw] max-w-6xl'
        : 'w-[95vw] max-w-2xl'

  return (
    <DialogContent
      ref={conteudo}
      semFechar
      className={juntarClasses('flex flex-col gap-0 p-0', tamanho)}
      onEscapeKeyDown={aoEsc}
      onPointerDownOutside={(e) => e.preventDefault()}
      onInteractOutside={(e) => e.preventDefault()}
      data-selecionar-pessoa={visao === 'lista' ? 'lista' : rapido ? 'formulario' : 'rapido'}
    >
      <DialogTitle className="sr-only">{t('pessoas.selecionarTitulo')}</DialogTitle>
      <DialogDescription className="sr-only">{t('pessoas.selecionarDescricao')}</DialogDescription>
      {visao === 'lista' && (
        <div className="flex min-h-0 flex-1 flex-col overflow-hidden p-4">
          <ListarCrudDefault<LinhaPessoa>
            titleKey="customers"
            gridName="clientesSelecionar"
            allColumns={colunas}
            filters={filtros}
            initialFilterValues={iniciais}
            dados={{ listar: (c) => pessoasService.crud.listar(c as Record<string, unknown>) } as ServicoLista<LinhaPessoa>}
            buildBody={(v) => corpoDaListaPessoas(v, tiposPermitidos)}
            focusFilterKey="nome"
            showDateFilters={false}
            hideEdit
            hideInactivate
            hideOptions
            hideNew={hideCreate}
            onNewInTab={novo}
            onRowDoubleClickOverride={(l) => escolher({ id: l.id, nome: l.nome, fantasia: l.fantasia, cpf_cnpj: l.cpf_cnpj })}
            onRowEnter={(l) => escolher({ id: l.id, nome: l.nome, fantasia: l.fantasia, cpf_cnpj: l.cpf_cnpj })}
            getRowId={(l) => String(l.id)}
            aoFechar={onClose}
            footerExtra={<span className="text-xs text-muted-foreground">{t('pessoas.selecionarRodape')}</span>}
          />
        </div>
      )}
      {visao === 'cadastro' && !rapido && (
        <CadastroRapido
          termoInicial={termoInicial}
          retomar={retomar}
          voltarRef={voltarDoRapido}
          onConfirmar={(d) => {
            setRapido(d)
            setRetomar(d)
          }}
          onVoltar={() => setVisao('lista')}
        />
      )}
      {visao === 'cadastro' && rapido && (
        <div className="flex min-h-0 flex-1 flex-col overflow-hidden">
          <FormularioPessoa
            titulo={t('pessoas.novoTitulo')}
            tiposPermitidos={tiposPermitidos}
            fromOpportunity={false}
            valoresIniciais={valoresIniciaisDoRapido(rapido)}
            onBack={() => setRapido(null)}
            onCreated={(nome, id) => {
              const n = id === undefined || id === null || id === '' ? NaN : Number(id)
              if (Number.isFinite(n)) escolher({ id: n, nome })
              else setVisao('lista')
            }}
          />
        </div>
      )}
    </DialogContent>
  )
}
