// Finding the sale a customer brings goods back from: by its number or coupon code (or
// its fiscal note), or, without a number, by a search on date, customer, name on the
// sale, seller, product and store; a code that names several sales lists them. Choosing
// a sale with something left to return opens the new-return screen.
import { useNavigate } from '@tanstack/react-router'
import { ArrowLeft, Loader2, Search } from 'lucide-react'
import { useEffect, useRef, useState } from 'react'
import { empresaAtual, SeletorEmpresa } from '../../cadastros/pessoas/campos'
import { CampoPessoa, CampoVendedor, type PessoaEscolhida } from '../../cadastros/pessoas/selecao'
import { textoDoErro } from '../../dados/sql'
import { formatarData, hojeIso } from '../../shell/datas'
import { useTraducao } from '../../shell/i18n'
import { Button, DateRangeFilter, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, Input, Label, toast, type IntervaloDatas } from '../../shell/ui'
import { useCurrency } from '../../shell/useCurrency'
import { devolucaoService, type FiltrosDescoberta } from './devolucaoService'
import { SeloIdade } from './SelosDevolucao'
import { comoEncontrada, dataMenosDias, diaDaData, diasEntreDias, ehVarias, type VendaDevolvivel, type VendaEncontrada } from './regrasDevolucao'

export interface DialogoNovaDevolucaoProps {
  aberto: boolean
  aoFechar: () => void
}

type Passo = 'numero' | 'busca' | 'resultados'

const dia = (d: Date | null | undefined) => (d ? diaDaData(d) : null)

/** The discovery body of the search fields; members without a value are left out. */
export function filtrosDaBusca(f: {
  periodo: IntervaloDatas
  cliente: PessoaEscolhida | null
  nome: string
  vendedor: string
  produto: string
  empresas: number[]
}): FiltrosDescoberta | null {
  const inicio = dia(f.periodo.dataInicio)
  if (!inicio) return null
  const corpo: FiltrosDescoberta = { data_emissao_inicial: inicio }
  const fim = dia(f.periodo.dataFinal)
  if (fim) corpo.data_emissao_final = fim
  if (f.cliente?.id) corpo.cliente_id = Number(f.cliente.id)
  else if (f.nome.trim()) corpo.nome_cliente = f.nome.trim()
  if (f.vendedor && Number(f.vendedor) > 0) corpo.vendedor_id = Number(f.vendedor)
  const produto = f.produto.trim()
  if (/^\d+$/.test(produto)) corpo.produto_id = Number(produto)
  else if (produto) corpo.produto_descricao = produto
  if (f.empresas.length) corpo.empresas = [...f.empresas]
  return corpo
}

export function DialogoNovaDevolucao({ aberto, aoFechar }: DialogoNovaDevolucaoProps) {
  const { t } = useTraducao()
  const moeda = useCurrency()
  const navegar = useNavigate()
  const [passo, setPasso] = useState<Passo>('numero')
  const [numero, setNumero] = useState('')
  const [fiscal, setFiscal] = useState(false)
  const [ocupado, setOcupado] = useState(false)
  const [erro, setErro] = useState<string | null>(null)
  const [resultados, setResultados] = useState<VendaEncontrada[]>([])
  const [dias, setDias] = useState<number | null>(null)
  const [periodo, setPeriodo] = useState<IntervaloDatas>({ dataInicio: null, dataFinal: null })
  const [cliente, setCliente] = useState<PessoaEscolhida | null>(null)
  const [nome, setNome] = useState('')
  const [vendedor, setVendedor] = useState('')
  const [produto, setProduto] = useState('')
  const [empresas, setEmpresas] = useState<number[]>([])
  const [chaveBusca, setChaveBusca] = useState(0)
  const campoNumero = useRef<HTMLInputElement | null>(null)
  const campoProduto = useRef<HTMLInputElement | null>(null)

  useEffect(() => {
    if (!aberto) return
    setPasso('numero')
    setNumero('')
    setFiscal(false)
    setErro(null)
    setResultados([])
    setCliente(null)
    setNome('')
    setVendedor('')
    setProduto('')
    const atual = empresaAtual()
    setEmpresas(atual !== null ? [atual] : [])
    let vivo = true
    void devolucaoService.diasMaximoDevolucao().then((d) => {
      if (!vivo) return
      setDias(d)
      setChaveBusca((k) => k + 1)
    })
    return () => {
      vivo = false
    }
  }, [aberto])

  useEffect(() => {
    if (passo === 'busca') requestAnimationFrame(() => campoProduto.current?.focus())
    if (passo === 'numero') requestAnimationFrame(() => campoNumero.current?.focus())
  }, [passo])

  function irParaVenda(venda: VendaDevolvivel) {
    if (!venda.itens.some((i) => Number(i.disponivel) > 0)) return void toast.warning(t('devolucao.dialogo.semItens'))
    aoFechar()
    void navegar({ to: '/devolucao/nova/$codigo', params: { codigo: String(venda.venda_id) } })
  }

  async function carregarNumero() {
    const n = numero.trim()
    if (!n) return setErro(t('devolucao.dialogo.informeNumero'))
    setErro(null)
    setOcupado(true)
    try {
      const r = await devolucaoService.itensDaVenda(n, { fiscal, tipo: 'documento' })
      if (ehVarias(r)) {
        setResultados(r.vendas.map(comoEncontrada))
        setPasso('resultados')
      } else irParaVenda(r)
    } catch (e) {
      setErro(textoDoErro(e, t('devolucao.dialogo.erroCarregar')))
    } finally {
      setOcupado(false)
    }
  }

  async function buscar() {
    const filtros = filtrosDaBusca({ periodo, cliente, nome, vendedor, produto, empresas })
    if (!filtros) return setErro(t('devolucao.dialogo.informeData'))
    setErro(null)
    setOcupado(true)
    try {
      setResultados(await devolucaoService.descobrirVenda(filtros))
      setPasso('resultados')
    } catch (e) {
      setErro(textoDoErro(e, t('devolucao.dialogo.erroBuscar')))
    } finally {
      setOcupado(false)
    }
  }

  async function escolher(v: VendaEncontrada) {
    setOcupado(true)
    setErro(null)
    try {
      const venda = await devolucaoService.itensDaVendaPorId(v.venda_id)
      if (!venda) setErro(t('devolucao.variasVendas'))
      else irParaVenda(venda)
    } catch (e) {
      setErro(textoDoErro(e, t('devolucao.dialogo.erroCarregar')))
    } finally {
      setOcupado(false)
    }
  }

  const hoje = hojeIso()
  const inicioDoPrazo = dias !== null ? dataMenosDias(dias, hoje) : null
  const aoEnter = (acao: () => void) => (e: React.KeyboardEvent) => {
    if (e.key === 'Enter') {
      e.preventDefault()
      acao()
    }
  }

  return (
    <Dialog open={aberto} onOpenChange={(a) => (a ? undefined : aoFechar())}>
      <DialogContent className="flex max-h-[calc(100vh-4rem)] w-[min(48rem,calc(100vw-2rem))] max-w-none flex-col" onPointerDownOutside={(e) => e.preventDefault()} onInteractOutside={(e) => e.preventDefault()} data-dialogo="nova-devolucao">
        <DialogHeader>
          <DialogTitle>{t('devolucao.dialogo.titulo')}</DialogTitle>
          <DialogDescription>
            {passo === 'numero' ? t('devolucao.dialogo.textoNumero') : passo === 'busca' ? t('devolucao.dialogo.textoBusca') : t('devolucao.dialogo.textoResultados')}
          </DialogDescription>
        </DialogHeader>

        {passo === 'numero' && (
          <div className="grid gap-3" data-passo="numero">
            <div className="grid gap-1.5">
              <Label htmlFor="numero-venda">{t('devolucao.dialogo.numeroVenda')}</Label>
              <div className="flex gap-2">
                <Input
                  id="numero-venda"
                  ref={campoNumero}
                  value={numero}
                  inputMode="numeric"
                  autoComplete="off"
                  data-foco-inicial=""
                  onChange={(e) => setNumero(e.target.value.replace(/\D/g, ''))}
                  onKeyDown={aoEnter(() => void carregarNumero())}
                  placeholder={fiscal ? t('devolucao.dialogo.placeholderNota') : t('devolucao.dialogo.placeholderNumero')}
                />
                <Button onClick={() => void carregarNumero()} disabled={ocupado} data-acao="carregar-venda">
                  {ocupado ? <Loader2 className="size-4 animate-spin" /> : null}
                  {t('devolucao.dialogo.carregar')}
                </Button>
              </div>
            </div>
            <label className="flex items-center gap-2 text-sm">
              <input type="checkbox" checked={fiscal} onChange={(e) => setFiscal(e.target.checked)} data-campo="fiscal" />
              {t('devolucao.dialogo.ehNota')}
            </label>
            <Button variant="link" className="h-auto justify-start p-0" onClick={() => setPasso('busca')} data-acao="busca-secundaria">
              {t('devolucao.dialogo.semNumero')}
            </Button>
          </div>
        )}

        {passo === 'busca' && (
          <div className="grid min-h-0 gap-3 overflow-y-auto pr-1" data-passo="busca">
            <Button variant="ghost" size="sm" className="justify-self-start" onClick={() => setPasso('numero')}>
              <ArrowLeft className="size-4" />
              {t('devolucao.dialogo.voltarNumero')}
            </Button>
            <div className="grid gap-3 md:grid-cols-2">
              <div className="grid gap-1.5">
                <Label>{t('devolucao.dialogo.dataVenda')}</Label>
                <DateRangeFilter
                  key={chaveBusca}
                  defaultPreset={inicioDoPrazo ? 'personalizado' : 'esta_semana'}
                  initialCustomStart={inicioDoPrazo ? new Date(`${inicioDoPrazo}T12:00:00`) : null}
                  initialCustomEnd={inicioDoPrazo ? new Date(`${hoje}T12:00:00`) : null}
                  onChange={setPeriodo}
                  fullWidth
                />
              </div>
              <SeletorEmpresa modo="multiplo" valor={empresas} onChange={setEmpresas} labelAbove />
              <CampoPessoa
                value={cliente}
                onChange={(p) => {
                  setCliente(p)
                  if (p) requestAnimationFrame(() => campoProduto.current?.focus())
                }}
                hideCreate
              />
              <div className="grid gap-1.5">
                <Label htmlFor="nome-na-venda">{t('devolucao.dialogo.nomeNaVenda')}</Label>
                <Input
                  id="nome-na-venda"
                  value={nome}
                  disabled={!!cliente}
                  onChange={(e) => setNome(e.target.value)}
                  onKeyDown={aoEnter(() => void buscar())}
                  placeholder={t('devolucao.dialogo.nomeDica')}
                />
              </div>
              <CampoVendedor value={vendedor} onChange={setVendedor} />
              <div className="grid gap-1.5">
                <Label htmlFor="produto-venda">{t('devolucao.dialogo.produto')}</Label>
                <Input
                  id="produto-venda"
                  ref={campoProduto}
                  value={produto}
                  onChange={(e) => setProduto(e.target.value)}
                  onKeyDown={aoEnter(() => void buscar())}
                  placeholder={t('devolucao.dialogo.produtoDica')}
                />
              </div>
            </div>
            <Button onClick={() => void buscar()} disabled={ocupado} className="justify-self-end" data-acao="buscar-vendas">
              {ocupado ? <Loader2 className="size-4 animate-spin" /> : <Search className="size-4" />}
              {t('devolucao.dialogo.buscar')}
            </Button>
          </div>
        )}

        {passo === 'resultados' && (
          <div className="grid min-h-0 gap-3" data-passo="resultados">
            <Button variant="ghost" size="sm" className="justify-self-start" onClick={() => setPasso('busca')}>
              <ArrowLeft className="size-4" />
              {t('devolucao.dialogo.ajustar')}
            </Button>
            {resultados.length === 0 ? (
              <div className="py-6 text-center">
                <p className="font-medium">{t('devolucao.dialogo.nenhuma')}</p>
                <p className="text-sm text-muted-foreground">{t('devolucao.dialogo.ajusteFiltros')}</p>
              </div>
            ) : (
              <>
                <p className="text-sm text-muted-foreground">{t('devolucao.dialogo.encontradas', { n: resultados.length })}</p>
                <div className="grid min-h-0 gap-2 overflow-y-auto pr-1">
                  {resultados.map((v) => {
                    const idade = diasEntreDias(v.data_emissao, hoje)
                    return (
                      <button
                        key={v.venda_id}
                        type="button"
                        disabled={ocupado}
                        onClick={() => void escolher(v)}
                        className="grid grid-cols-[1fr_auto] gap-x-4 gap-y-1 rounded-lg border bg-card p-3 text-left text-sm hover:bg-muted focus:outline-none focus:ring-2 focus:ring-ring"
                        data-resultado-venda={v.venda_id}
                      >
                        <span className="flex min-w-0 flex-wrap items-center gap-2">
                          <span className="font-semibold">{t('devolucao.dialogo.vendaN', { id: v.venda_id })}</span>
                          <span className="text-muted-foreground">{t('devolucao.dialogo.docN', { doc: v.documento ?? '—' })}</span>
                          <span>{v.data_emissao ? formatarData(v.data_emissao) : '—'}</span>
                          {idade !== null && <SeloIdade dias={idade} />}
                        </span>
                        <span className="text-right font-semibold tabular-nums">{moeda.formatCurrency(v.total_nota ?? 0)}</span>
                        <span className="truncate text-muted-foreground">
                          {v.cliente_nome || '—'} · {v.vendedor_nome || t('devolucao.dialogo.semVendedor')}
                        </span>
                        <span className="text-right text-muted-foreground">{v.n_unidade ?? ''}</span>
                      </button>
                    )
                  })}
                </div>
              </>
            )}
          </div>
        )}

        {erro && (
          <p role="alert" className="text-sm text-destructive" data-erro-devolucao="">
            {erro}
          </p>
        )}
      </DialogContent>
    </Dialog>
  )
}
