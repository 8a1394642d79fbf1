// The record screen of /pessoas/$id: the person form for a new person ("novo", or an id
// that is not a number) or an existing one; leaving or saving goes back to /pessoas.
import { useNavigate, useParams, useSearch } from '@tanstack/react-router'
import { useTraducao } from '../../shell/i18n'
import { ExigeSessao } from '../../shell/rotas/sessaoProvisoria'
import { FormularioPessoa } from './formulario/FormularioPessoa'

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
    <ExigeSessao>
      <main className="flex h-screen flex-col bg-background">
        <div className="border-b px-4 py-2">
          <h1 className="text-lg font-semibold">{pessoaId !== null ? t('pessoas.editarTitulo') : t('pessoas.novoTitulo')}</h1>
          <p className="text-xs text-muted-foreground">{t('pessoas.detalheRotulo')}</p>
        </div>
        <div className="min-h-0 flex-1">
          <FormularioPessoa key={pessoaId ?? 'novo'} editPersonId={pessoaId} abrirHistorico={busca.historico === true} onBack={voltar} onCreated={voltar} />
        </div>
      </main>
    </ExigeSessao>
  )
}
