// The closing panel over the real command table: the cases bridge the page's channel to
// a test host (`window.__hostInvocar`); the page loads the seeded shop into its database,
// signs the demo operator in, opens the cash register when asked, starts a sale with the
// asked lines and opens the closing. `?cena=dinheiro` shows the cash panel alone with a
// second currency; `?sim=<address>` reaches the simulator as the back office (gift cards),
// `?impressora=<queue>` prints there at once, `?modelo=4` makes the sale a quote.
import { StrictMode, useState } from 'react'
import { createRoot } from 'react-dom/client'
import './estilos.css'
import ddlDaSemente from '../../../tools/simulador/semente/ddl.json'
import demo from '../../../tools/simulador/demo.json'
import { aplicar, type ItemDdl } from '../../dados/ddl'
import { pdvStore } from '../../dados/pdv'
import { obterBanco, sqlInsert } from '../../dados/sql'
import { erpAuth } from '../../seguranca/erpAuth'
import { LiberacaoProvider } from '../../seguranca/liberacao'
import { sessao } from '../../seguranca/sessao'
import { ajustes } from '../../shell/ajustes'
import { config } from '../../shell/config'
import { definirFonteMoeda, formatoMoedaPadrao } from '../../shell/fontesEmpresa'
import { iniciarTraducoes } from '../../shell/i18n'
import { Button, Toaster, TooltipProvider } from '../../shell/ui'
import { checkoutService } from '../../venda/busca/checkoutService'
import { vendaService } from '../../venda/ciclo'
import { itemService } from '../../venda/itens/itemService'
import { criarAba } from '../../venda/regrasCarrinho'
import type { AbaVenda } from '../../venda/modeloVenda'
import type { Pagamento, ModoDeFechamento } from '../../venda/fechamento/pagamentos'
import { PainelFechamento, useFechamentoDaVenda } from '../../venda/fechamento/painel'
import { PainelDinheiro } from '../../venda/fechamento/painel/PainelDinheiro'
import { saldoDosPagamentos } from '../../venda/fechamento/pagamentos'

declare global {
  interface Window {
    __eventos: unknown[]
    __pronto: boolean
    __hostInvocar?: (cmd: string, args: unknown) => Promise<{ ok: boolean; valor: unknown }>
    __sql?: (q: string, p?: unknown[]) => Promise<unknown>
    __ler?: (q: string, p?: unknown[]) => Promise<unknown[]>
  }
}
window.__eventos = []
window.__pronto = false

if (window.__hostInvocar) {
  const invocar = window.__hostInvocar
  ;(window as unknown as { __lumeno: unknown }).__lumeno = {
    async invoke(nome: string, args?: unknown) {
      const r = await invocar(nome, args ?? {})
      if (!r.ok) throw r.valor
      return r.valor
    },
  }
}
definirFonteMoeda({ atual: () => formatoMoedaPadrao, subscribe: () => () => {}, garantirCarregado: () => {} })
iniciarTraducoes()

const sementes = import.meta.glob<Record<string, unknown>[]>('../../../tools/simulador/semente/dados/*.json', { eager: true, import: 'default' })
const linhasDe = (tabela: string): Record<string, unknown>[] =>
  ['empresa', 'pdv'].includes(tabela)
    ? ((demo as { linhas: Record<string, Record<string, unknown>[]> }).linhas[tabela] ?? [])
    : (sementes[`../../../tools/simulador/semente/dados/${tabela}.json`] ?? [])

const params = new URLSearchParams(location.search)
// Without a simulator of its own the page's back office is a closed port: a sale's upload
// fails and stays in the outbox, whatever else listens on the default address.
ajustes.baseApi = params.get('sim') ?? 'http://127.0.0.1:9'
const PRODUTOS = [
  ['300', 'Sabonete de erva-doce', '10.00'],
  ['301', 'Toalha de rosto', '25.50'],
  ['302', 'Vela aromática', '12.30'],
]

async function semear(): Promise<AbaVenda> {
  const tabelas = [...(ddlDaSemente as ItemDdl[]), ...(demo as { tabelas: ItemDdl[] }).tabelas.filter((t) => ['empresa', 'pdv'].includes(t.item))]
  await aplicar(tabelas)
  const db = await obterBanco()
  for (const t of tabelas) {
    const colunas = (await db.select<{ name: string }>(`PRAGMA table_info("${t.item}")`)).map((c) => c.name)
    for (const r of linhasDe(t.item)) {
      const cmd = sqlInsert(t.item, r, colunas)!
      await db.execute(cmd.sql, cmd.params)
    }
  }
  await db.execute('UPDATE parametros_venda SET venda_sem_estoque = 1')
  await db.execute(`UPDATE pdv SET active_checkout = 0, layout = 'pdv', perguntar_presente = $1`, [params.get('presente') === '1' ? 1 : 0]).catch(() =>
    db.execute(`UPDATE pdv SET active_checkout = 0, layout = 'pdv'`),
  )
  for (const [id, descricao, preco] of PRODUTOS) {
    await db.execute(`INSERT INTO produtos (id, descricao, gtin, ativo, permitido_venda, unidade_id, tipo_produto, ncm_id) VALUES ($1, $2, $3, 1, 1, 1, 'P', '34011190')`, [id, descricao, `2000000000${id}`])
    await db.execute('INSERT INTO produtos_empresa (id, produto_id, empresa_id) VALUES ($1, $1, 1)', [id])
    await db.execute('INSERT INTO produtos_preco_venda (id, produto_empresa_id, tabela_id, valor, permitir_desconto) VALUES ($1, $1, 1, $2, 1)', [id, preco])
  }
  if (params.get('caixa') !== '0')
    await db.execute("INSERT INTO financeiro_caixa (hibrido_id, pdv_uuid, pdv_id, status, operador_id, data_abertura) VALUES (1, NULL, 1, 'A', 1, '2026-01-01T10:00:00.000Z')")
  sessao.definir({ email: 'demo@zelvor.dev', senha: 'demo1234', usuarioId: 1, empresaId: 1, nome: 'Demo', nivelId: 1, nivelNome: null, idioma: 'pt-BR', avatarUrl: null })
  await pdvStore.carregar()
  if (params.get('sim')) await erpAuth.autenticarInstalacao('demo@zelvor.dev', 'demo1234')
  const impressora = params.get('impressora')
  if (impressora) await config.save({ ...config.getSettings(), impressoraEscPos: impressora, imprimirDavDireto: true })
  const modelo = params.get('modelo') ? Number(params.get('modelo')) : undefined
  let venda = criarAba(1, await vendaService.iniciar({ cliente: null, vendedorId: null, cpfNota: null, modelo }))
  const n = Number(params.get('itens') ?? '3')
  for (const [id] of PRODUTOS.slice(0, n)) {
    const r = await checkoutService.buscar(`2000000000${id}`)
    if (r.tipo !== 'um') throw new Error('produto ' + id + ': ' + r.tipo)
    venda = await itemService.registrar(venda, r.produto)
  }
  const cliente = params.get('cliente')
  if (cliente) {
    await db.execute('UPDATE vendas SET cliente_id = $1 WHERE hibrido_id = $2', [Number(cliente), venda.hibridoId])
    venda = { ...venda, cabecalho: { ...venda.cabecalho, cliente_id: Number(cliente) } }
    await db.execute('DELETE FROM crediario_cliente WHERE pessoa_id = $1', [Number(cliente)])
    await db.execute(
      "INSERT INTO crediario_cliente (id, pessoa_id, status, limite_bruto, limite_disponivel, dia_vencimento, dados, ativo) VALUES (99, $1, 'liberado', '1000', '1000', 10, $2, 1)",
      [Number(cliente), JSON.stringify({ formaPagamentos: [1, 2, 3], nParcelas: 2 })],
    )
  }
  window.__sql = (q, p = []) => db.execute(q, p)
  window.__ler = (q, p = []) => db.select(q, p)
  return venda
}

function Cena({ venda: inicial }: { venda: AbaVenda }) {
  const [venda, setVenda] = useState<AbaVenda | null>(inicial)
  const f = useFechamentoDaVenda({
    venda,
    modo: (params.get('modo') as ModoDeFechamento | null) ?? 'recebimento',
    nfce:
      params.get('nfce') === '1'
        ? { ativo: false, cpf: '', travado: false, aoAplicar: (ativo, cpf) => window.__eventos.push(['nfce', ativo, cpf]) }
        : undefined,
    aoFechar: (id) => {
      window.__eventos.push(['fechada', id])
      setVenda(null)
    },
  })
  return (
    <main className="p-6">
      <Button data-testid="abrir-fechamento" onClick={f.abrir}>
        fechar venda
      </Button>
      <PainelFechamento f={f} aoDevolverFoco={() => document.querySelector<HTMLElement>('[data-testid="abrir-fechamento"]')?.focus()} />
      {f.dialogoImpressao}
    </main>
  )
}

const moedas = [
  { moeda_id: 1, descricao: 'Real', simbolo: 'R$', operacao: '/', cambio: 1 },
  { moeda_id: 2, descricao: 'Dólar', simbolo: 'US$', operacao: '/', cambio: 5 },
]

function CenaDinheiro() {
  const [pagamentos, setPagamentos] = useState<Pagamento[]>([])
  const saldo = saldoDosPagamentos('100.00', pagamentos)
  return (
    <main className="flex h-[32rem] max-w-2xl flex-col p-6">
      <PainelDinheiro
        key={pagamentos.length}
        moedas={moedas}
        pagamentos={pagamentos}
        saldo={saldo}
        sugerido={saldo.restante}
        aoLancar={(p) => {
          window.__eventos.push(p)
          setPagamentos((a) => [...a, p])
        }}
      />
      <div data-testid="troco">{saldo.troco}</div>
    </main>
  )
}

const raiz = createRoot(document.getElementById('root')!)
if (params.get('cena') === 'dinheiro') {
  window.__pronto = true
  raiz.render(
    <StrictMode>
      <TooltipProvider>
        <CenaDinheiro />
      </TooltipProvider>
    </StrictMode>,
  )
} else {
  raiz.render(<main data-testid="semeando">…</main>)
  void semear().then(
    (venda) => {
      window.__pronto = true
      raiz.render(
        <StrictMode>
          <TooltipProvider>
            <LiberacaoProvider>
              <Cena venda={venda} />
            </LiberacaoProvider>
            <Toaster />
          </TooltipProvider>
        </StrictMode>,
      )
    },
    (e) => {
      window.__eventos.push(['erro', String(e?.message ?? e)])
      raiz.render(<main data-testid="erro">{String(e?.message ?? e)}</main>)
    },
  )
}
