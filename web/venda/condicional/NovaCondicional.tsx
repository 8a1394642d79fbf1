// Opening a consignment or a reservation: the kind, the customer, the seller, the sales
// channel and the price table; the company and the stock are the session's.
import { Loader2 } from 'lucide-react'
import { useEffect, useRef, useState, type KeyboardEvent } from 'react'
import { empresaStore } from '../../dados/empresa'
import { pdvStore } from '../../dados/pdv'
import { textoDoErro } from '../../dados/sql'
import { CampoCliente, CampoVendedor, type PessoaEscolhida } from '../../cadastros/pessoas/selecao'
import { useTraducao } from '../../shell/i18n'
import {
  Button,
  Dialog,
  DialogContent,
  DialogDescription,
  DialogFooter,
  DialogHeader,
  DialogTitle,
  Kbd,
  Label,
  SearchableSelect,
  focarDepoisDe,
  juntarClasses,
  toast,
  useEnterComoTab,
  useTeclaConcluir,
} from '../../shell/ui'
import { condicionalService } from './condicionalService'
import { TIPO_CONDICIONAL, TIPO_RESERVA, type Opcao } from './tipos'

export interface NovaCondicionalProps {
  open: boolean
  onClose: () => void
  onCreated: (id: number) => void
}

const numero = (v: unknown): number | null => {
  if (v === null || v === undefined || v === '') return null
  const n = Number(v)
  return Number.isFinite(n) && n > 0 ? n : null
}

/** The session's company, stock and price table for a new consignment. */
export function contextoDaAbertura() {
  const pdv = pdvStore.atual()
  const empresa = empresaStore.atual()
  return {
    empresaId: numero(empresa?.id) ?? numero(pdv?.empresa_id),
    estoqueId: numero(pdv?.produtos_armazenamento_id),
    tabelaPrecoId: numero(pdv?.tabela_preco_id),
    unidade: (empresa?.unidade ?? '').trim() || '—',
  }
}

export interface CamposDaAbertura {
  empresaId: number | null
  clienteId: number | null
  vendedorId: number | null
  canalId: number | null
  tabelaId: number | null
  estoqueId: number | null
}

/** The first missing field, in the order the operator is told; null when all are there. */
export function faltaNaAbertura(c: CamposDaAbertura): string | null {
  if (!c.empresaId) return 'condicional.nova.informeEmpresa'
  if (!c.clienteId) return 'condicional.nova.informeCliente'
  if (!c.vendedorId) return 'condicional.nova.informeVendedor'
  if (!c.canalId) return 'condicional.nova.informeCanal'
  if (!c.tabelaId) return 'condicional.nova.informeTabela'
  if (!c.estoqueId) return 'condicional.nova.estoqueInvalido'
  return null
}

const opcoes = (lista: Opcao[]) => lista.map((o) => ({ value: String(o.id), label: o.descricao }))

export function NovaCondicional({ open, onClose, onCreated }: NovaCondicionalProps) {
  const { t } = useTraducao()
  const conteudo = useRef<HTMLDivElement>(null)
  const blocoCliente = useRef<HTMLDivElement>(null)
  const enterComoTab = useEnterComoTab()
  const [contexto, setContexto] = useState(contextoDaAbertura)
  const [tipo, setTipo] = useState(String(TIPO_CONDICIONAL))
  const [cliente, setCliente] = useState<PessoaEscolhida | null>(null)
  const [vendedor, setVendedor] = useState('')
  const [canal, setCanal] = useState('1')
  const [tabela, setTabela] = useState('')
  const [listas, setListas] = useState<{ canal_venda: Opcao[]; tabela_preco: Opcao[] }>({ canal_venda: [], tabela_preco: [] })
  const [enviando, setEnviando] = useState(false)

  useEffect(() => {
    if (!open) return
    const c = contextoDaAbertura()
    setContexto(c)
    setTipo(String(TIPO_CONDICIONAL))
    setCliente(null)
    setVendedor('')
    setCanal('1')
    setTabela(c.tabelaPrecoId ? String(c.tabelaPrecoId) : '')
    let vivo = true
    void condicionalService.listasDeAbertura().then((l) => vivo && setListas(l))
    return () => {
      vivo = false
    }
  }, [open])

  async function iniciar() {
    if (enviando) return
    const campos: CamposDaAbertura = {
      empresaId: contexto.empresaId,
      clienteId: cliente?.id ?? null,
      vendedorId: numero(vendedor),
      canalId: numero(canal),
      tabelaId: numero(tabela),
      estoqueId: contexto.estoqueId,
    }
    const falta = faltaNaAbertura(campos)
    if (falta) return void toast.error(t(falta))
    setEnviando(true)
    try {
      const { id } = await condicionalService.criar({
        cliente_id: campos.clienteId!,
        vendedor_id: campos.vendedorId!,
        empresa_id: campos.empresaId!,
        estoque_id: campos.estoqueId!,
        tabela_preco_id: campos.tabelaId!,
        canal_venda_id: campos.canalId!,
        tipo_operacao: Number(tipo),
      })
      toast.success(t(Number(tipo) === TIPO_RESERVA ? 'condicional.nova.reservaCriada' : 'condicional.nova.condicionalCriada'))
      onCreated(id)
      onClose()
    } catch (e) {
      toast.error(textoDoErro(e, t('condicional.nova.erroCriar')))
    } finally {
      setEnviando(false)
    }
  }

  useTeclaConcluir(() => void iniciar(), { ativo: open, escopo: conteudo })

  function teclaNoTipo(e: KeyboardEvent<HTMLButtonElement>) {
    if (e.key !== 'ArrowLeft' && e.key !== 'ArrowRight') return
    e.preventDefault()
    const proximo = e.key === 'ArrowRight' ? String(TIPO_RESERVA) : String(TIPO_CONDICIONAL)
    setTipo(proximo)
    conteudo.current?.querySelector<HTMLButtonElement>(`[data-tipo-operacao="${proximo}"]`)?.focus()
  }

  function escolherCliente(p: PessoaEscolhida | null) {
    setCliente(p)
    // once chosen, the operator goes on to the seller
    if (p && blocoCliente.current && conteudo.current) {
      const bloco = blocoCliente.current
      requestAnimationFrame(() => conteudo.current && focarDepoisDe(conteudo.current, bloco))
    }
  }

  return (
    <Dialog open={open} onOpenChange={(aberto) => (!aberto && !enviando ? onClose() : undefined)}>
      <DialogContent ref={conteudo} className="max-w-2xl" data-dialogo="nova-condicional" onKeyDown={enterComoTab} onInteractOutside={(e) => e.preventDefault()}>
        <DialogHeader>
          <DialogTitle>{t('condicional.nova.titulo')}</DialogTitle>
          <DialogDescription>{t('condicional.nova.descricao')}</DialogDescription>
        </DialogHeader>
        <div className="grid gap-4 sm:grid-cols-2">
          <div className="grid gap-1.5">
            <Label>{t('condicional.nova.tipo')}</Label>
            <div className="grid grid-cols-2 gap-2" role="radiogroup" aria-label={t('condicional.nova.tipo')}>
              {[TIPO_CONDICIONAL, TIPO_RESERVA].map((v) => (
                <Button
                  key={v}
                  type="button"
                  role="radio"
                  aria-checked={tipo === String(v)}
                  variant={tipo === String(v) ? 'default' : 'outline'}
                  data-tipo-operacao={v}
                  tabIndex={tipo === String(v) ? 0 : -1}
                  disabled={enviando}
                  onClick={() => setTipo(String(v))}
                  onKeyDown={teclaNoTipo}
                >
                  {t(v === TIPO_RESERVA ? 'condicional.operacao.reserva' : 'condicional.operacao.condicional')}
                </Button>
              ))}
            </div>
          </div>
          <div className="grid gap-1.5">
            <Label>{t('condicional.nova.empresa')}</Label>
            <div className="flex h-9 items-center rounded-md border bg-muted/40 px-3 text-sm" data-campo="empresa">
              {contexto.unidade}
            </div>
          </div>
          <div ref={blocoCliente} className="sm:col-span-2" data-campo="cliente">
            <CampoCliente value={cliente} onChange={escolherCliente} label={t('condicional.nova.cliente')} required autoFocus hideCreate disabled={enviando} />
          </div>
          <div className="sm:col-span-2" data-campo="vendedor">
            <CampoVendedor value={vendedor} onChange={setVendedor} label={t('condicional.nova.vendedor')} required listOnFocus />
          </div>
          <div className="grid gap-1.5" data-campo="canal">
            <Label>{t('condicional.nova.canal')}</Label>
            <SearchableSelect options={opcoes(listas.canal_venda)} value={canal} onValueChange={setCanal} placeholder={t('condicional.nova.selecione')} disabled={enviando} />
          </div>
          <div className="grid gap-1.5" data-campo="tabela">
            <Label>{t('condicional.nova.tabela')}</Label>
            <SearchableSelect options={opcoes(listas.tabela_preco)} value={tabela} onValueChange={setTabela} placeholder={t('condicional.nova.selecione')} disabled={enviando} />
          </div>
        </div>
        <DialogFooter className="gap-2">
          <Button variant="secondary" onClick={onClose} disabled={enviando}>
            {t('common.cancel')}
          </Button>
          <Button onClick={() => void iniciar()} disabled={enviando} data-acao="iniciar" className={juntarClasses('gap-2')}>
            {enviando ? <Loader2 className="size-4 animate-spin" /> : <Kbd variant="on-primary">F6</Kbd>}
            {t('condicional.nova.iniciar')}
          </Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  )
}
