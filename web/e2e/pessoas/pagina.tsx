// The people pickers for the browser tests: `?c=<cena>` picks one scene. The back office
// and the company table are the page's own (the creation and the CEP look-up answer from
// a fixture, failing on demand), and every answer a component gives is appended to
// `window.__eventos`.
import { StrictMode, useState } from 'react'
import { createRoot } from 'react-dom/client'
import './estilos.css'
import { empresaStore } from '../../dados/empresa'
import { iniciarTraducoes } from '../../shell/i18n'
import { Button, Toaster } from '../../shell/ui'
import { pessoasService } from '../../cadastros/pessoas/pessoasService'
import { BandeiraPais } from '../../cadastros/pessoas/campos/BandeiraPais'
import folhaDeBandeiras from '../../cadastros/pessoas/campos/bandeiras/bandeiras.json'
import { CampoCep } from '../../cadastros/pessoas/campos/CampoCep'
import { type ItemDaLista, ListaMultiplaComCriacao, ListaSimplesComCriacao } from '../../cadastros/pessoas/campos/ListaComCriacao'
import { RegrasCondicionalDialog, SeletorEmpresa } from '../../cadastros/pessoas/campos'
import { UppercaseInput } from '../../cadastros/pessoas/campos/UppercaseInput'

declare global {
  interface Window {
    __eventos: unknown[]
    __chamadas: unknown[]
  }
}
window.__eventos = []
window.__chamadas = []
const registrar = (e: unknown) => window.__eventos.push(e)

const params = new URLSearchParams(location.search)
const cena = params.get('c') ?? ''
iniciarTraducoes()

const empresas = Number(params.get('empresas') ?? '2')
empresaStore.opcoesDeEmpresa = async () => Array.from({ length: empresas }, (_, i) => ({ id: i + 1, descricao: `LOJA ${i + 1}` }))
empresaStore.idDaEmpresa = () => 2

pessoasService.buscarCep = async (cep) => {
  window.__chamadas.push(['cep', cep])
  if (params.has('falhaCep')) throw new Error('fora do ar')
  return cep === '01310100'
    ? { encontrado: true, endereco: 'AVENIDA PAULISTA', bairro: 'BELA VISTA', cidade: 'SÃO PAULO', uf: 'SP', ibge: '3550308', pais: 'BRASIL' }
    : { encontrado: false, endereco: '', bairro: '', cidade: '', uf: '', ibge: '', pais: '' }
}

function Listas() {
  const [itens, setItens] = useState<ItemDaLista[]>([{ id: 1, descricao: 'ABC' }, { id: 2, descricao: 'XYZ' }])
  const [varios, setVarios] = useState<(string | number)[]>([])
  const [um, setUm] = useState<string | number | null>(null)
  const criar = async (descricao: string) => {
    window.__chamadas.push(['criar', descricao])
    if (params.has('falhaCriar')) throw new Error('recusado')
    if (params.has('semId')) return null
    await new Promise((r) => setTimeout(r, 150))
    const id = 100 + itens.length
    setItens((l) => [...l, { id, descricao }])
    return id
  }
  return (
    <div className="flex w-96 flex-col gap-4">
      <div data-testid="multipla">
        <ListaMultiplaComCriacao
          items={itens}
          selected={varios}
          onChange={(ids) => {
            registrar(['multipla', ids])
            setVarios(ids)
          }}
          onCreateItem={criar}
          onRefreshItems={() => registrar(['recarregar'])}
        />
      </div>
      <div data-testid="simples">
        <ListaSimplesComCriacao
          items={itens}
          selected={um}
          onChange={(id) => {
            registrar(['simples', id])
            setUm(id)
          }}
          onCreateItem={criar}
        />
      </div>
    </div>
  )
}

function Cep() {
  const [cep, setCep] = useState('')
  return (
    <div className="w-72">
      <CampoCep value={cep} onChange={setCep} onResult={(r) => registrar(['resultado', r])} id="cep" />
    </div>
  )
}

function Empresa() {
  const [um, setUm] = useState<number | null>(params.has('posto') ? 1 : null)
  const [varios, setVarios] = useState<number[]>([])
  return (
    <div className="flex w-96 flex-col gap-4">
      <div data-testid="unica">
        <SeletorEmpresa
          valor={um}
          opcaoTodas
          onChange={(v) => {
            registrar(['unica', v])
            setUm(v)
          }}
        />
      </div>
      <div data-testid="multiplas">
        <SeletorEmpresa
          modo="multiplo"
          defaultAll
          valor={varios}
          onChange={(v) => {
            registrar(['multiplas', v])
            setVarios(v)
          }}
        />
      </div>
      <Button data-testid="limpar" onClick={() => setVarios([])}>limpar</Button>
    </div>
  )
}

function Diversos() {
  const [texto, setTexto] = useState('')
  const [aberto, setAberto] = useState(false)
  return (
    <div className="flex w-96 flex-col gap-3">
      <UppercaseInput data-testid="maiusculo" value={texto} onChange={(e) => setTexto(e.target.value)} />
      <div data-testid="bandeiras" className="flex gap-2">
        {['br', ' PY ', 'xk', 'bra', ''].map((c, i) => (
          <span key={i} data-codigo={c}>
            <BandeiraPais iso2={c} />
          </span>
        ))}
      </div>
      <Button data-testid="manual" onClick={() => setAberto(true)}>manual</Button>
      <RegrasCondicionalDialog open={aberto} onOpenChange={setAberto} scoreAtual={params.has('score') ? Number(params.get('score')) : null} />
    </div>
  )
}

// every flag the sheet draws, as the pickers show them
function Bandeiras() {
  return (
    <div data-testid="todas" className="flex w-[1200px] flex-wrap gap-1">
      {folhaDeBandeiras.codigos.map((c) => (
        <BandeiraPais key={c} iso2={c} />
      ))}
    </div>
  )
}

const cenas: Record<string, () => React.JSX.Element> = { listas: Listas, cep: Cep, empresa: Empresa, diversos: Diversos, bandeiras: Bandeiras }
const Cena = cenas[cena] ?? (() => <p>cena desconhecida</p>)

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <main style={{ padding: 16 }}>
      <Cena />
    </main>
    <Toaster />
  </StrictMode>,
)
