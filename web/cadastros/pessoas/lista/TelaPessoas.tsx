// The customer list of /pessoas: the list framework over the local people tables, so it
// works offline; a row opens the record screen, which talks to the back office.
import { useNavigate } from '@tanstack/react-router'
import { Users } from 'lucide-react'
import { useEffect, useMemo, useState } from 'react'
import { useTraducao } from '../../../shell/i18n'
import { ListarCrudDefault, type ServicoLista } from '../../../shell/listas'
import { AppScreen } from '../../../shell/quadro'
import type { ItemDeLista } from '../pessoaHelper'
import { pessoasService } from '../pessoasService'
import { colunasPessoas, corpoDaListaPessoas, filtrosIniciaisPessoas, filtrosPessoas, type LinhaPessoa } from './colunas'

const SO_CLIENTES = ['cliente']

export function TelaPessoas() {
  const { t } = useTraducao()
  return (
    <AppScreen title={t('pessoas.titulo')} subtitle={t('pessoas.subtitulo')} icon={<Users className="size-5" />}>
      <ListaDePessoas />
    </AppScreen>
  )
}

function ListaDePessoas() {
  const { t } = useTraducao()
  const navegar = useNavigate()
  const [listas, setListas] = useState<{ segmentos: ItemDeLista[]; carteiras: ItemDeLista[] }>({ segmentos: [], carteiras: [] })
  useEffect(() => {
    let vivo = true
    pessoasService
      .listasDeFiltro()
      .then((l) => vivo && setListas(l))
      .catch(() => undefined)
    return () => {
      vivo = false
    }
  }, [])
  const colunas = useMemo(() => colunasPessoas(t), [t])
  const filtros = useMemo(() => filtrosPessoas(t, listas), [t, listas])
  // The record takes the list's place in the history, as the record gives it back when it
  // is left or saved: a pushed record would leave the list twice in the history, and the
  // list's first Esc would only go back to the list.
  const abrir = (l: LinhaPessoa) => void navegar({ to: '/pessoas/$id', params: { id: String(l.id) }, replace: true })
  return (
    <div className="h-full min-h-0 p-3">
      <ListarCrudDefault<LinhaPessoa>
        titleKey="customers"
        gridName="clientesList"
        allColumns={colunas}
        filters={filtros}
        initialFilterValues={filtrosIniciaisPessoas}
        dados={pessoasService.crud as unknown as ServicoLista<LinhaPessoa>}
        buildBody={(v, criacao, atualizacao) => corpoDaListaPessoas(v, SO_CLIENTES, criacao, atualizacao)}
        focusFilterKey="nome"
        descriptionField="nome"
        videoCode={20}
        onNewInTab={() => void navegar({ to: '/pessoas/$id', params: { id: 'novo' }, replace: true })}
        onViewInTab={abrir}
        getRowId={(l) => String(l.id)}
      />
    </div>
  )
}
