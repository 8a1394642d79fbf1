// Every dialog of the sale screens, mounted once for the active sale: customer, product
// search and variation choice, line removal and price change by sequence, the model
// choice and opening questions, voiding, leaving, and the register's dialogs.
import { useEffect, useMemo, useRef, useState, type KeyboardEvent, type ReactNode } from 'react'
import { HistoricoCliente } from '../../cadastros/pessoas/historico'
import { useTraducao } from '../../shell/i18n'
import {
  Button,
  ConfirmDialog,
  CurrencyInputUnit,
  Dialog,
  DialogContent,
  DialogDescription,
  DialogFooter,
  DialogHeader,
  DialogTitle,
  Input,
  Kbd,
  Label,
  marcaFocoInicial,
  SoQuandoAberto,
} from '../../shell/ui'
import { juntarClasses } from '../../shell/ui/juntarClasses'
import { useCurrency } from '../../shell/useCurrency'
import type { AbasDeVenda, AcoesDoCheckout, CabecalhoDaVenda, ClienteDaVenda } from '../abas'
import { EscolhaDeItem, type ItemParaEscolha } from '../busca/EscolhaDeItem'
import { PesquisaProduto } from '../busca/PesquisaProduto'
import { PainelDoCaixa } from '../caixa/PainelDoCaixa'
import type { MenuDoCaixa } from '../caixa/useMenuDoCaixa'
import { motivoMinimo } from '../ciclo'
import { comparar } from '../contas'
import type { ItensDaVenda } from '../itens/useItensDaVenda'
import { CampoVendedor } from '../../cadastros/pessoas/selecao'
import { descricaoComReferencia, documentoDoCliente, documentoParaExibir, lerCpfNota, modeloOrcamento, passosDeAbertura, depoisDoPasso, type AbaVenda, type LinhaVenda } from '../modeloVenda'
import { DialogoCustoDaOperacao, DialogoHistoricoDoItem } from '../custo'
import { DialogoNovaDevolucao } from '../devolucao/DialogoNovaDevolucao'
import { NovaCondicional } from '../condicional/NovaCondicional'
import { CampoDoClienteDaVenda } from './CampoDoClienteDaVenda'
import { EscolherCliente } from './EscolherCliente'
import { DialogosDaImportacao, type ImportacoesDaVenda } from '../importacao/DialogosDaImportacao'

/** What the dialogs need of the scanner line: the search and the variation choice. */
export interface DialogosDaBipagem {
  escolha: { itens: ItemParaEscolha[]; aberta: boolean; escolher(item: ItemParaEscolha): void; cancelar(): void }
  pesquisa: { aberta: boolean; fechar(): void; escolher(produto: { id: number; gradeamento_id?: number | null }): void; termo: string }
}

const apenasDigitos = (s: string) => s.replace(/\D/g, '')

export function linhasDoKit(venda: AbaVenda, linha: LinhaVenda): number {
  return linha.hash_kit ? venda.itens.filter((l) => l.hash_kit === linha.hash_kit).length : 1
}

/** A line chosen by its sequence number; `extra` shows under a found line. */
export function EscolherItemPorSequencia({
  aberto,
  titulo,
  texto,
  venda,
  rotuloConfirmar,
  perigoso,
  aceita = () => true,
  extra,
  aoConfirmar,
  aoFechar,
}: {
  aberto: boolean
  titulo: string
  texto: string
  venda: AbaVenda
  rotuloConfirmar: string
  perigoso?: boolean
  aceita?: (l: LinhaVenda) => boolean
  extra?: (l: LinhaVenda) => ReactNode
  aoConfirmar(l: LinhaVenda): void
  aoFechar(): void
}) {
  const { t } = useTraducao()
  const moeda = useCurrency()
  const [seq, setSeq] = useState('')
  const extraRef = useRef<HTMLDivElement>(null)
  useEffect(() => {
    if (aberto) setSeq('')
  }, [aberto])
  const linha = seq === '' ? null : (venda.itens.find((l) => l.sequencia === Number(seq)) ?? null)
  const pode = !!linha && aceita(linha)
  const confirmar = () => linha && pode && aoConfirmar(linha)
  return (
    <Dialog open={aberto} onOpenChange={(v) => !v && aoFechar()}>
      <DialogContent data-testid="dialogo-sequencia">
        <DialogHeader>
          <DialogTitle>{titulo}</DialogTitle>
          <DialogDescription>{texto}</DialogDescription>
        </DialogHeader>
        <div className="space-y-1">
          <Label>{t('venda.sequencia.rotulo')}</Label>
          <Input
            {...{ [marcaFocoInicial]: '' }}
            inputMode="numeric"
            value={seq}
            onChange={(e) => setSeq(apenasDigitos(e.target.value))}
            onKeyDown={(e) => {
              if (e.key !== 'Enter') return
              e.preventDefault()
              if (pode) confirmar()
              else extraRef.current?.querySelector<HTMLInputElement>('input')?.focus()
            }}
            data-testid="campo-sequencia"
          />
        </div>
        {seq !== '' ? (
          linha ? (
            <div className="rounded-md border p-2 text-sm" data-testid="linha-da-sequencia">
              <div className="font-medium">{descricaoComReferencia(linha.descricao, linha.dados)}</div>
              <div className="text-xs text-muted-foreground">
                {['#' + linha.produto_id, linha.grade].filter(Boolean).join(' · ')} · {moeda.formatQuantidade(linha.quantidade)} {linha.unidade ?? ''} × {moeda.formatCurrencyUnit(linha.valor_final)}
              </div>
            </div>
          ) : (
            <p className="text-sm text-destructive">{t('venda.sequencia.naoHa')}</p>
          )
        ) : null}
        {linha && extra ? <div ref={extraRef}>{extra(linha)}</div> : null}
        <DialogFooter>
          <Button variant="outline" onClick={aoFechar}>
            {t('common.cancel')}
          </Button>
          <Button variant={perigoso ? 'destructive' : 'default'} disabled={!pode} onClick={confirmar} data-testid="confirmar-sequencia">
            {rotuloConfirmar}
          </Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  )
}

/** "Nova venda": the document the sale will become; arrows move, Enter or the letter takes. */
function EscolhaDeModelo({ modelos, escolher }: { modelos: number[] | null; escolher(m: number | null): void }) {
  const { t } = useTraducao()
  const [marcado, setMarcado] = useState(0)
  useEffect(() => setMarcado(0), [modelos])
  const lista = modelos ?? []
  const rotulo = (m: number) => (m === modeloOrcamento ? { texto: t('venda.modelo.orcamento'), tecla: 'O' } : { texto: t('venda.modelo.dav'), tecla: 'D' })
  const aoTeclar = (e: KeyboardEvent) => {
    if (e.key === 'ArrowRight' || e.key === 'ArrowLeft') {
      e.preventDefault()
      const passo = e.key === 'ArrowRight' ? 1 : -1
      setMarcado((i) => (i + passo + lista.length) % lista.length)
    } else if (e.key === 'Enter') {
      e.preventDefault()
      escolher(lista[marcado] ?? null)
    } else {
      const m = lista.find((x) => rotulo(x).tecla.toLowerCase() === e.key.toLowerCase())
      if (m !== undefined) {
        e.preventDefault()
        escolher(m)
      }
    }
  }
  return (
    <Dialog open={modelos !== null} onOpenChange={(v) => !v && escolher(null)}>
      <DialogContent onKeyDown={aoTeclar} data-testid="dialogo-modelo">
        <DialogHeader>
          <DialogTitle>{t('venda.modelo.titulo')}</DialogTitle>
          <DialogDescription>{t('venda.modelo.texto')}</DialogDescription>
        </DialogHeader>
        <div className="grid grid-cols-2 gap-3">
          {lista.map((m, i) => (
            <button
              key={m}
              type="button"
              {...(i === 0 ? { [marcaFocoInicial]: '' } : {})}
              className={juntarClasses('flex items-center justify-between rounded-lg border-2 p-4 text-left text-lg font-semibold', i === marcado ? 'border-primary bg-primary/10' : 'border-border')}
              onClick={() => escolher(m)}
              data-modelo={m}
              data-marcado={i === marcado}
            >
              {rotulo(m).texto}
              <Kbd>{rotulo(m).tecla}</Kbd>
            </button>
          ))}
        </div>
      </DialogContent>
    </Dialog>
  )
}

interface Respostas {
  cliente: ClienteDaVenda | null
  vendedor: string | null
  cpfSim: boolean | null
  cpf: string
}

/** "Nova operação": customer, seller and CPF questions, as the terminal asks them. */
function NovaOperacao({ abas, cabecalho }: { abas: AbasDeVenda; cabecalho: CabecalhoDaVenda }) {
  const { t } = useTraducao()
  const exig = abas.exigencias ?? { pedirCliente: false, pedirVendedor: false, perguntarCpf: false }
  const passos = passosDeAbertura(exig)
  const [i, setI] = useState(0)
  const [cliente, setCliente] = useState<ClienteDaVenda | null>(null)
  const [vendedor, setVendedor] = useState<string | null>(null)
  const [cpfSim, setCpfSim] = useState<boolean | null>(null)
  const [cpf, setCpf] = useState('')
  const [iniciando, setIniciando] = useState(false)
  const iniciandoRef = useRef(false)
  const aberto = abas.novaOperacao.aberto
  useEffect(() => {
    if (!aberto) return
    setI(0)
    setCliente(null)
    setVendedor(null)
    setCpfSim(null)
    setCpf('')
    void import('../ciclo').then(({ vendaService }) => vendaService.vendedorSugerido().then((v) => v !== null && setVendedor(String(v))).catch(() => {}))
  }, [aberto])
  const passo = passos[i]
  const ultimo = i === passos.length - 1
  const invalido = (r: Respostas) => r.cpfSim === true && lerCpfNota(r.cpf, cabecalho.cpf.paraguai).tipo === 'invalido'
  const atuais: Respostas = { cliente, vendedor, cpfSim, cpf }
  const cpfInvalido = invalido(atuais)
  const podeSeguir =
    passo === 'cliente' ? !!cliente : passo === 'vendedor' ? !exig.pedirVendedor || !!vendedor : passo === 'cpf' ? cpfSim !== null && !cpfInvalido : true
  // A choice made on the last step starts the sale in the same event, before its state
  // is drawn: the answers come in whole rather than from this render.
  const iniciar = async (r: Respostas) => {
    if (iniciandoRef.current) return
    if ((exig.pedirCliente && !r.cliente) || (exig.pedirVendedor && !r.vendedor) || invalido(r)) return
    iniciandoRef.current = true
    setIniciando(true)
    try {
      await abas.novaOperacao.iniciar({
        cliente: r.cliente ? { id: r.cliente.id, cpf_cnpj: r.cliente.cpf_cnpj } : null,
        vendedorId: r.vendedor ? Number(r.vendedor) : null,
        cpfNota: r.cpfSim ? r.cpf : null,
      })
    } catch (erro) {
      const { toast } = await import('../../shell/ui')
      const { textoDoErro } = await import('../../dados/sql')
      toast.error(textoDoErro(erro, t('checkout.abertura.erro')))
    } finally {
      iniciandoRef.current = false
      setIniciando(false)
    }
  }
  /** Moves on from the current step with its answer: to the next step, or the sale's start. */
  const seguir = (resposta: Partial<Respostas> = {}) => {
    const depois = depoisDoPasso(passos, i)
    if (depois === 'iniciar') void iniciar({ ...atuais, ...resposta })
    else setI(depois)
  }
  return (
    <Dialog open={aberto} onOpenChange={(v) => !v && abas.novaOperacao.fechar()}>
      <DialogContent data-testid="dialogo-nova-operacao">
        <DialogHeader>
          <DialogTitle>{t('venda.operacao.titulo')}</DialogTitle>
        </DialogHeader>
        <div className="flex gap-1">
          {passos.map((p, k) => (
            <div key={p} className={juntarClasses('h-1.5 flex-1 rounded-full', k <= i ? 'bg-primary' : 'bg-muted')} />
          ))}
        </div>
        {passo === 'cliente' ? (
          <div className="space-y-2">
            <h3 className="font-semibold">{t('venda.operacao.clienteTitulo')}</h3>
            <p className="text-sm text-muted-foreground">{t('venda.operacao.clienteTexto')}</p>
            <CampoDoClienteDaVenda
              valor={cliente}
              autoFocus
              aoMudar={(c) => {
                setCliente(c)
                if (c) seguir({ cliente: c })
              }}
            />
          </div>
        ) : passo === 'vendedor' ? (
          <div className="space-y-2">
            <h3 className="font-semibold">{t('venda.operacao.vendedorTitulo')}</h3>
            <p className="text-sm text-muted-foreground">{exig.pedirVendedor ? t('venda.operacao.vendedorObrigatorio') : t('venda.operacao.vendedorOpcional')}</p>
            <CampoVendedor
              value={vendedor ?? ''}
              label=""
              required={exig.pedirVendedor}
              autoFocus
              onChange={(v) => {
                setVendedor(v || null)
                if (v) seguir({ vendedor: v })
              }}
            />
          </div>
        ) : passo === 'cpf' ? (
          <div
            className="space-y-2"
            onKeyDown={(e) => {
              if (cpfSim === null && /^[nN]$/.test(e.key)) {
                e.preventDefault()
                setCpfSim(false)
                seguir({ cpfSim: false })
              } else if (cpfSim === null && /^[sSyY]$/.test(e.key)) {
                e.preventDefault()
                setCpfSim(true)
                setCpf(documentoDoCliente(cliente, cabecalho.cpf.paraguai))
              }
            }}
          >
            <h3 className="font-semibold">{cabecalho.cpf.paraguai ? t('venda.operacao.cpfTituloPy') : t('venda.operacao.cpfTitulo')}</h3>
            {cliente ? (
              <p className="text-sm text-muted-foreground">
                {t('venda.operacao.cpfTexto', { nome: cliente.nome ?? '', documento: documentoParaExibir(cliente.cpf_cnpj, cabecalho.cpf.paraguai) || '—' })}
              </p>
            ) : null}
            <div className="flex gap-2">
              <Button
                variant={cpfSim === false ? 'default' : 'outline'}
                {...{ [marcaFocoInicial]: '' }}
                onClick={() => {
                  setCpfSim(false)
                  seguir({ cpfSim: false })
                }}
              >
                {t('common.no')} <Kbd>N</Kbd>
              </Button>
              <Button
                variant={cpfSim === true ? 'default' : 'outline'}
                onClick={() => {
                  setCpfSim(true)
                  setCpf(documentoDoCliente(cliente, cabecalho.cpf.paraguai))
                }}
              >
                {t('common.yes')} <Kbd>S</Kbd>
              </Button>
            </div>
            {cpfSim ? (
              <div className="space-y-1">
                <Label>{t('venda.cpf.pergunta')}</Label>
                <Input
                  autoFocus
                  value={cpf}
                  placeholder={cabecalho.cpf.paraguai ? t('venda.cpf.placeholderPy') : t('venda.cpf.placeholder')}
                  onChange={(e) => setCpf(e.target.value)}
                  onKeyDown={(e) => {
                    if (e.key === 'Enter' && !cpfInvalido) {
                      e.preventDefault()
                      seguir()
                    }
                  }}
                />
                <p className={juntarClasses('text-xs', cpfInvalido ? 'text-destructive' : 'text-muted-foreground')}>{cpfInvalido ? t('venda.operacao.cpfInvalido') : t('venda.operacao.cpfEmBranco')}</p>
              </div>
            ) : null}
          </div>
        ) : null}
        <DialogFooter>
          <Button variant="outline" onClick={() => (i === 0 ? abas.novaOperacao.fechar() : setI(i - 1))}>
            {i === 0 ? t('common.cancel') : t('venda.operacao.voltar')}
          </Button>
          <Button disabled={!podeSeguir || iniciando} onClick={() => seguir()} data-testid="operacao-proximo">
            {iniciando ? t('venda.operacao.iniciando') : ultimo ? t('venda.operacao.iniciar') : t('venda.operacao.proximo')}
          </Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  )
}

function Inutilizar({ abas }: { abas: AbasDeVenda }) {
  const { t } = useTraducao()
  const f = abas.fechar
  const [motivo, setMotivo] = useState('')
  const [erro, setErro] = useState<string | null>(null)
  useEffect(() => {
    setMotivo('')
    setErro(null)
  }, [f.numero])
  const confirmar = async () => {
    if (f.numero === null || f.inutilizando) return
    if (motivoMinimo(motivo)) return setErro(t('venda.inutilizar.motivoCurto'))
    await f.confirmar(f.numero, motivo)
  }
  return (
    <Dialog open={f.numero !== null} onOpenChange={(v) => !v && f.cancelar()}>
      <DialogContent data-testid="dialogo-inutilizar">
        <DialogHeader>
          <DialogTitle>{f.orcamento ? t('venda.inutilizar.tituloOrcamento', { venda: f.rotulo }) : t('venda.inutilizar.titulo', { venda: f.rotulo })}</DialogTitle>
          <DialogDescription>{f.orcamento ? t('venda.inutilizar.textoOrcamento') : t('venda.inutilizar.texto')}</DialogDescription>
        </DialogHeader>
        <div className="space-y-1">
          <Label>{t('venda.inutilizar.motivo')}</Label>
          <Input
            {...{ [marcaFocoInicial]: '' }}
            value={motivo}
            onChange={(e) => {
              setMotivo(e.target.value)
              setErro(null)
            }}
            onKeyDown={(e) => {
              if (e.key === 'Enter') {
                e.preventDefault()
                void confirmar()
              }
            }}
            data-testid="campo-motivo"
          />
          {erro ? <p className="text-sm text-destructive">{erro}</p> : null}
        </div>
        <DialogFooter>
          <Button variant="outline" onClick={f.cancelar}>
            {t('common.cancel')}
          </Button>
          <Button variant="destructive" disabled={f.inutilizando} onClick={() => void confirmar()} data-testid="confirmar-inutilizar">
            {t('venda.inutilizar.botao')}
          </Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  )
}

export interface PropsDialogosDoCheckout {
  venda: AbaVenda | null
  abas: AbasDeVenda
  cabecalho: CabecalhoDaVenda
  bipagem: DialogosDaBipagem
  itens: ItensDaVenda
  acoes: AcoesDoCheckout
  menu: MenuDoCaixa
  armazenamentoId: number | null
  tabelaPrecoId: number | null
  /** The closing panel and its dialogs, drawn by the closing flow. */
  fechamento?: ReactNode
  /** The quote conversion and the consignment import of the sale screens. */
  importacoes?: ImportacoesDaVenda
  aoDevolverFoco?(): void
}

export function DialogosDoCheckout({ venda, abas, cabecalho, bipagem, itens, acoes, menu, armazenamentoId, tabelaPrecoId, fechamento, importacoes, aoDevolverFoco }: PropsDialogosDoCheckout) {
  const { t } = useTraducao()
  const moeda = useCurrency()
  const linhaRemovida = venda?.itens.find((l) => l.sequencia === itens.confirmandoRemocao.sequencia) ?? null
  const linhaAjuste = venda?.itens.find((l) => l.sequencia === itens.confirmandoAjuste.sequencia) ?? null
  const novoPreco = itens.alterando.novoPreco
  const precoOk = useMemo(() => novoPreco !== '' && comparar(novoPreco, '0') > 0, [novoPreco])
  const pedirRemocao = (l: LinhaVenda) => {
    if (!venda) return
    if (l.hash_kit) itens.confirmandoRemocao.pedir(l.sequencia)
    else void itens.remover(venda.numero, l.sequencia).then((ok) => ok && itens.removendo.fechar())
  }
  const aplicarPreco = (l: LinhaVenda) => {
    if (!venda || !precoOk) return
    void itens.alterarPreco(venda, l.sequencia, novoPreco).then((ok) => ok && itens.alterando.fechar())
  }
  return (
    <>
      <SoQuandoAberto aberto={acoes.custoOperacao.vendaId !== null}>
        <DialogoCustoDaOperacao vendaId={acoes.custoOperacao.vendaId} aoFechar={acoes.custoOperacao.fechar} />
      </SoQuandoAberto>
      <SoQuandoAberto aberto={!!acoes.historicoItem.aberto}>
        <DialogoHistoricoDoItem aberto={acoes.historicoItem.aberto} aoFechar={acoes.historicoItem.fechar} />
      </SoQuandoAberto>
      {venda ? (
        <SoQuandoAberto aberto={cabecalho.cliente.trocando !== null}>
          <Dialog open={cabecalho.cliente.trocando !== null} onOpenChange={(v) => !v && cabecalho.cliente.fecharTroca()}>
            <DialogContent data-testid="dialogo-trocar-cliente" onCloseAutoFocus={aoDevolverFoco}>
              <DialogHeader>
                <DialogTitle>{t('checkout.acoes.trocarCliente')}</DialogTitle>
                <DialogDescription>{t('venda.cliente.busque')}</DialogDescription>
              </DialogHeader>
              <CampoDoClienteDaVenda valor={cabecalho.cliente.atual} autoFocus aoMudar={(c) => void cabecalho.cliente.trocar(venda, c)} />
            </DialogContent>
          </Dialog>
        </SoQuandoAberto>
      ) : null}
      <SoQuandoAberto aberto={bipagem.pesquisa.aberta}>
        <PesquisaProduto
          open={bipagem.pesquisa.aberta}
          onClose={bipagem.pesquisa.fechar}
          onSelect={(l) => bipagem.pesquisa.escolher({ id: l.id, gradeamento_id: l.gradeamento_id })}
          armazenamentoId={armazenamentoId}
          tabelaPrecoId={tabelaPrecoId}
          initialDescricao={bipagem.pesquisa.termo}
        />
      </SoQuandoAberto>
      <SoQuandoAberto aberto={bipagem.escolha.aberta}>
        <EscolhaDeItem
          open={bipagem.escolha.aberta}
          onClose={bipagem.escolha.cancelar}
          itens={bipagem.escolha.itens}
          onSelect={bipagem.escolha.escolher}
          title={t('checkout.escolha.tituloVariacao')}
          description={t('checkout.escolha.descricaoVariacao')}
          aoDevolverFoco={aoDevolverFoco}
        />
      </SoQuandoAberto>
      {venda ? (
        <>
          <SoQuandoAberto aberto={itens.removendo.aberto}>
            <EscolherItemPorSequencia
              aberto={itens.removendo.aberto}
              titulo={t('venda.remover.titulo')}
              texto={t('venda.remover.texto')}
              venda={venda}
              perigoso
              rotuloConfirmar={t('common.remove')}
              aoConfirmar={pedirRemocao}
              aoFechar={itens.removendo.fechar}
            />
          </SoQuandoAberto>
          <SoQuandoAberto aberto={linhaRemovida !== null}>
            <ConfirmDialog
              aberta={linhaRemovida !== null}
              perigoso
              titulo={t('venda.remover.titulo')}
              descricao={
                linhaRemovida
                  ? linhaRemovida.hash_kit
                    ? t('venda.remover.kit', { item: linhaRemovida.descricao, kit: linhaRemovida.dados?.kit?.descricao ?? '', count: linhasDoKit(venda, linhaRemovida) })
                    : t('venda.remover.confirmar', { item: linhaRemovida.descricao })
                  : ''
              }
              aoResponder={(sim) => void itens.confirmandoRemocao.responder(venda, sim)}
              aoDevolverFoco={aoDevolverFoco}
            />
          </SoQuandoAberto>
          <SoQuandoAberto aberto={itens.alterando.aberto}>
            <EscolherItemPorSequencia
              aberto={itens.alterando.aberto}
              titulo={t('checkout.acoes.alterarPreco')}
              texto={t('venda.preco.texto')}
              venda={venda}
              rotuloConfirmar={t('venda.preco.aplicar')}
              aceita={() => precoOk}
              extra={(l) => (
                <div className="space-y-2">
                  <Label>{t('venda.preco.novo')}</Label>
                  <CurrencyInputUnit
                    value={novoPreco === '' ? null : novoPreco}
                    onChange={(v) => itens.alterando.setNovoPreco(v === null ? '' : String(v))}
                    onKeyDown={(e) => {
                      if (e.key === 'Enter' && precoOk) {
                        e.preventDefault()
                        aplicarPreco(l)
                      }
                    }}
                    data-testid="campo-novo-preco"
                  />
                  {l.dados?.descontoAplicado?.origem === 'ctrl+a' ? (
                    <Button variant="outline" size="sm" onClick={() => itens.confirmandoAjuste.pedir(l.sequencia)}>
                      {t('venda.item.removerAlteracao', { valor: moeda.formatCurrencyUnit(l.valor_unitario) })}
                    </Button>
                  ) : null}
                </div>
              )}
              aoConfirmar={aplicarPreco}
              aoFechar={itens.alterando.fechar}
            />
          </SoQuandoAberto>
          <SoQuandoAberto aberto={linhaAjuste !== null}>
            <ConfirmDialog
              aberta={linhaAjuste !== null}
              titulo={t('venda.ajuste.titulo')}
              descricao={linhaAjuste ? t('venda.ajuste.texto', { valor: moeda.formatCurrencyUnit(linhaAjuste.valor_unitario) }) : ''}
              aoResponder={(sim) => void itens.confirmandoAjuste.responder(venda, sim)}
              aoDevolverFoco={aoDevolverFoco}
            />
          </SoQuandoAberto>
        </>
      ) : null}
      <SoQuandoAberto aberto={acoes.pedirCliente.aberto}>
        <ConfirmDialog
          aberta={acoes.pedirCliente.aberto}
          titulo={t('venda.orcamento.precisaCliente')}
          descricao={t('venda.orcamento.precisaClienteTexto')}
          rotuloSim={t('venda.orcamento.informarCliente')}
          aoResponder={acoes.pedirCliente.responder}
          aoDevolverFoco={aoDevolverFoco}
        />
      </SoQuandoAberto>
      <SoQuandoAberto aberto={abas.escolhaDeModelo.modelos !== null}>
        <EscolhaDeModelo modelos={abas.escolhaDeModelo.modelos} escolher={abas.escolhaDeModelo.escolher} />
      </SoQuandoAberto>
      <SoQuandoAberto aberto={abas.novaOperacao.aberto}>
        <NovaOperacao abas={abas} cabecalho={cabecalho} />
      </SoQuandoAberto>
      <SoQuandoAberto aberto={abas.fechar.numero !== null}>
        <Inutilizar abas={abas} />
      </SoQuandoAberto>
      <SoQuandoAberto aberto={acoes.confirmarSaida.aberto}>
        <ConfirmDialog
          aberta={acoes.confirmarSaida.aberto}
          perigoso
          titulo={t('venda.sair.titulo')}
          descricao={t('venda.sair.texto')}
          aoResponder={acoes.confirmarSaida.responder}
          aoDevolverFoco={aoDevolverFoco}
        />
      </SoQuandoAberto>
      <SoQuandoAberto aberto={acoes.novaDevolucao.aberto}>
        <DialogoNovaDevolucao aberto={acoes.novaDevolucao.aberto} aoFechar={acoes.novaDevolucao.fechar} />
      </SoQuandoAberto>
      <SoQuandoAberto aberto={acoes.novaCondicional.aberto}>
        <NovaCondicional open={acoes.novaCondicional.aberto} onClose={acoes.novaCondicional.fechar} onCreated={acoes.novaCondicional.criada} />
      </SoQuandoAberto>
      <SoQuandoAberto aberto={acoes.historicoCliente.aberto}>
        <EscolherCliente
          aberto={acoes.historicoCliente.aberto}
          sugerido={acoes.historicoCliente.sugerido}
          aoEscolher={acoes.historicoCliente.escolher}
          aoFechar={acoes.historicoCliente.fechar}
          aoDevolverFoco={aoDevolverFoco}
        />
      </SoQuandoAberto>
      {acoes.historicoCliente.de ? (
        <HistoricoCliente
          pessoaId={acoes.historicoCliente.de.id}
          pessoaNome={acoes.historicoCliente.de.nome}
          onClose={acoes.historicoCliente.fecharHistorico}
          onConverterOrcamento={importacoes ? (id, documento) => void importacoes.conversao.pedir(id, documento) : undefined}
          convertendoOrcamento={importacoes?.conversao.carregando ?? false}
          onTrocar={acoes.historicoCliente.trocar}
        />
      ) : null}
      {importacoes ? <DialogosDaImportacao importacoes={importacoes} aoConverter={acoes.historicoCliente.fecharHistorico} aoDevolverFoco={aoDevolverFoco} /> : null}
      {fechamento}
      <PainelDoCaixa menu={menu} />
    </>
  )
}
