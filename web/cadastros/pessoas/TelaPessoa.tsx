// The record screen of /pessoas/$id: the person form for a new person ("novo", or an id
// that is not a number) or an existing one; leaving or saving goes back to /pessoas.
import { useNavigate, useParams, useSearch } from '@tanstack/react-router'
import { useTraducao } from '../../shell/i18n'
import { AppScreen, useSaidaDaTela } from '../../shell/quadro'
import { FormularioPessoa } from './formulario/FormularioPessoa'
import { HistoricoCliente } from './historico/HistoricoCliente'

export function idDaRota(id: string | undefined): number | null {
  if (!id || id === 'novo' || !/^\d+$/.test(id)) return null
  return Number(id)
}

export function TelaPessoa() {
  const { t } = useTraducao()
  const navegar = useNavigate()
  const { id } = useParams({ strict: false }) as { id?: string }
  const busca = useSearch({ strict: false }) as { historico?: boolean }
  const pessoaId = idDaRota(id)
  const voltar = () => void navegar({ to: '/pessoas', replace: true })
  return (
    <AppScreen title={pessoaId !== null ? t('pessoas.editarTitulo') : t('pessoas.novoTitulo')} subtitle={t('pessoas.detalheRotulo')}>
      <CorpoDaTela pessoaId={pessoaId} historico={busca.historico === true} voltar={voltar} />
    </AppScreen>
  )
}

function CorpoDaTela({ pessoaId, historico, voltar }: { pessoaId: number | null; historico: boolean; voltar: () => void }) {
  // Esc and the frame's back button leave to the list, as the form's own F7 does
  useSaidaDaTela(voltar)
  return (
    <div className="h-full min-h-0">
      <FormularioPessoa key={pessoaId ?? 'novo'} editPersonId={pessoaId} abrirHistorico={historico} Historico={HistoricoCliente} onBack={voltar} onCreated={voltar} />
    </div>
  )
}
