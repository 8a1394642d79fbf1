// The person form and the quick registration for the browser tests. The back office is
// the page's own: `pessoasService` answers from a fixture record and records what is
// created or changed in `window.__salvos`; `?c=rapido` shows the quick registration,
// `?id=<n>` opens that person, `?paraguai=1` puts the shop in Paraguay, `?idioma=en` shows
// the screen in that language.
import { useState } from 'react'
import './estilos.css'
import { iniciarTraducoes, trocarIdioma, type Idioma } from '../../shell/i18n'
import { definirServicoImagens } from '../../shell/ui'
import { pessoasService } from '../../cadastros/pessoas/pessoasService'
import { FormularioPessoa } from '../../cadastros/pessoas/formulario/FormularioPessoa'
import { CadastroRapido } from '../../cadastros/pessoas/rapido/CadastroRapido'
import { valoresIniciaisDoRapido } from '../../cadastros/pessoas/formulario'
import type { DadosRapido } from '../../cadastros/pessoas/rapido/rapido'
import { lojaDaPagina, montarCena } from '../cena'

declare global {
  interface Window {
    __salvos: unknown[]
    __eventos: unknown[]
  }
}
window.__salvos = []
window.__eventos = []
const params = new URLSearchParams(location.search)
iniciarTraducoes()
if (params.has('idioma')) await trocarIdioma(params.get('idioma') as Idioma)
const paraguai = params.has('paraguai')
lojaDaPagina(paraguai ? 'PARAGUAY' : 'BRASIL')

const paises = [
  { id: 1058, pais: 'BRASIL', codigo_pais: '1058', iso2: 'br' },
  { id: 5860, pais: 'PARAGUAI', codigo_pais: '5860', iso2: 'py' },
  { id: 639, pais: 'ARGENTINA', codigo_pais: '0639', iso2: 'ar' },
]
const ddi = [
  { id: 1, codigo: '55', pais: 'Brasil', iso2: 'br' },
  { id: 2, codigo: '595', pais: 'Paraguai', iso2: 'py' },
]
const registro = {
  id: 7,
  nome: 'MARIA DA SILVA SANTOS',
  tipo_pessoa: 'f',
  cpf_cnpj: '52998224725',
  pais_id: 1058,
  cliente: true,
  ativo: true,
  sexo: 'F',
  nascimento_fundacao: '1985-03-14',
  limitecredito: '1500',
  datacriacao: '2025-01-10T09:30:00',
  dataatualizacao: '2026-11-02T10:00:00',
  obs: 'Cliente desde a inauguração',
  condicional: { existe: true, permite_condicional: true, prazo_condicional_dias: 7, limite_condicional_valor: '800', permite_reserva: false, score_atual: 720, classificacao: 'VIP' },
  fones: [{ id: 11, fone: '11987654321', codigo_pais: '55', contato: '' }],
  emails: [{ id: 21, email: 'maria@exemplo.com.br', departamento_id: 1, principal: true }],
  enderecos: [
    { id: 31, cep: '04538133', endereco: 'RUA GOMES DE CARVALHO', numero: '900', bairro: 'VILA OLÍMPIA', cidade: 'SÃO PAULO', uf: 'SP', ibge: 3550308, pais: 'BRASIL', pais_id: 1058, principal: true, tipo: 'residencial', dados: { ordem: 0 } },
    { id: 32, cep: '01310100', endereco: 'AVENIDA PAULISTA', numero: '1578', bairro: 'BELA VISTA', cidade: 'SÃO PAULO', uf: 'SP', pais: 'BRASIL', pais_id: 1058, principal: false, tipo: 'comercial', dados: { ordem: 1 } },
  ],
  redes_sociais: [{ id: 41, midia_id: 1, link: '@maria' }],
  vinculos: [{ id: 51, nome: 'JOSE SANTOS', cpf: '11144477735', tipo: 'conjuge' }],
  segmentos: [1],
}
const listas = {
  pessoa_segmento: [{ id: 1, descricao: 'VAREJO' }, { id: 2, descricao: 'ATACADO' }],
  cargo: [{ id: 1, descricao: 'SÓCIO' }],
  pessoa_regiao: [{ id: 1, descricao: 'CENTRO' }],
  pessoa_carteira: [{ id: 1, descricao: 'CARTEIRA OURO' }],
  departamento: [{ id: 1, descricao: 'FINANCEIRO' }],
  redes_sociais: [{ id: 1, descricao: 'INSTAGRAM' }],
  vendedores: [{ id: 101, nome: 'DEMO VENDEDOR' }],
  tipo_arquivo: [{ id: 1, descricao: 'CONTRATO' }],
}
pessoasService.listasDePais = async () => ({ paises, ddi })
pessoasService.ddis = async () => ddi
pessoasService.listasDoCadastro = async () => listas
pessoasService.obter = (async () => structuredClone(registro)) as typeof pessoasService.obter
pessoasService.criar = async (corpo) => {
  window.__salvos.push(['criar', corpo])
  return 900
}
pessoasService.atualizar = async (id, corpo) => {
  window.__salvos.push(['atualizar', id, corpo])
}
pessoasService.auditoria = async () => []
definirServicoImagens({ enviarImagem: async () => ({ id: 'foto-1', url: 'data:image/gif;base64,R0lGODlhAQABAAAAACw=' }), baixar: async () => new Blob() })

function Cena() {
  const [rapido, setRapido] = useState<DadosRapido | null>(null)
  if (params.get('c') === 'rapido' && !rapido)
    return <CadastroRapido termoInicial={params.get('termo') ?? ''} onConfirmar={(d) => (window.__eventos.push(['confirmar', d]), setRapido(d))} onVoltar={() => window.__eventos.push(['voltar'])} />
  const id = params.has('id') ? Number(params.get('id')) : null
  return (
    <div className="h-screen">
      <FormularioPessoa
        editPersonId={id}
        valoresIniciais={rapido ? valoresIniciaisDoRapido(rapido) : undefined}
        tiposPermitidos={params.has('ambos') ? ['cliente', 'fornecedor'] : ['cliente']}
        onBack={() => window.__eventos.push(['voltar'])}
        onCreated={(nome, novoId) => window.__eventos.push(['criado', nome, novoId ?? null])}
      />
    </div>
  )
}

montarCena(
  <main>
    <Cena />
  </main>,
)
