#include "app/tarefas_tabelas.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/tela_quorvantix.h"
#include "app/ws_liberacao_kz.h"
#include "common/dados.h"
#include "common/settings.h"
#include "common/sql.h"
#include "fiscal/tables/http.h"
#include "fiscal/tables/ibptax.h"
#include "fiscal/tables/ncm.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"
#include "platform/ui/user_interface.h"

namespace monitor {

namespace {

constexpr int kTentativasIBPT = 3;
constexpr int kPausaTentativaMs = 1000;
// grupofiscal.descricao holds this many characters.
constexpr int kTamanhoDescricao = 100;
// Codes bound per statement when groups are switched off.
constexpr std::size_t kCodigosPorComando = 500;

const char* const kSqlTotais =
    "select cast(coalesce(sum(tipo = 2 and proprioterceiro = 0 and status in ('A', 'R')), 0)\n"
    "    as signed) as nfe_aberta,\n"
    "  cast(coalesce(sum(tipo = 4 and proprioterceiro = 0 and status in ('A', 'R')), 0)\n"
    "    as signed) as nfce_aberta,\n"
    "  cast(coalesce(sum(tipo = 4 and nfe_protocolo = 'CONTINGENCIA'), 0) as signed)\n"
    "    as nfce_contingencia,\n"
    "  max(dataemissao) as data_ultima_nota\n"
    "from nota where empresa = :empresa";

// The NCM description without the quotes that the ERP's own statements cannot carry, cut
// to what the column holds.
std::string DescricaoGrupo(const std::string& descricao) {
  std::string s;
  for (char c : descricao)
    if (c != '`' && c != '"' && c != '\'') s += c;
  return rtl::UTF8Copy(s, 1, kTamanhoDescricao);
}

rtl::TDateTime DataTarefasTabelas(const db::TField& f) { return f.IsNull() ? 0 : f.AsDateTime(); }

void Progresso(TForm_TelaQuorvantix& form, std::size_t feitos, std::size_t total) {
  form.ProgressBar1.SetPercent(total == 0 ? 0 : static_cast<int>(feitos * 100 / total));
}

}  // namespace

TTarefasTabelas::TTarefasTabelas()
    : ProcessaMensagens([] { ui::Ui().ProcessMessages(); }),
      Pausa([](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }),
      ncms_(std::make_unique<tables::TRUViNCMs>()),
      ibptax_(std::make_unique<tables::TRUViIBPTax>()) {}

TTarefasTabelas::~TTarefasTabelas() = default;

void TTarefasTabelas::Configura() {
  const common::TSettings& s = common::Settings();
  ibptax_->SetToken(rtl::Trim(s.ReadString("ibpt", "token")));
  ibptax_->SetCNPJEmpresa(rtl::Trim(s.ReadString("ibpt", "cnpj")));
  const std::string api = rtl::Trim(s.ReadString("ibpt", "url"));
  ibptax_->SetURLAPI(api.empty() ? tables::TRUViIBPTax::kURLAPIPadrao : api);
  ibptax_->SetArquivoCA(s.ArquivoCA());
  const std::string url = rtl::Trim(s.ReadString("ncm", "url"));
  ncms_->SetUrlConsulta(url.empty() ? tables::TRUViNCMs::kUrlConsultaPadrao : url);
  const std::string cache = rtl::Trim(s.ReadString("ncm", "cache"));
  ncms_->SetCacheArquivo(cache.empty() ? "RUViNCM.json" : cache);
  ncms_->SetArquivoCA(s.ArquivoCA());
  ncms_->SetContentsEncodingCompress(true);
}

TTarefasTabelas::TFimLista TTarefasTabelas::AtualizaListaNCM(TForm_TelaQuorvantix& form,
                                                             bool doCiclo) {
  form.ProgressBar1.SetPercent(0);
  // A fresh download: a cached list would keep codes the nomenclature dropped.
  ncms_->ObterNCMs(true);
  tables::TRUViNCMsList& lista = ncms_->NCMs();
  if (lista.Count() == 0) {
    if (doCiclo)
      form.Log("Atualizacao NCM abortada: webservice nao retornou nenhum NCM (grupofiscal nao "
               "foi alterado).");
    return TFimLista::Vazia;
  }

  const std::size_t total = static_cast<std::size_t>(lista.Count());
  std::vector<std::string> codigos;
  codigos.reserve(total);
  for (std::size_t i = 0; i < total; ++i) {
    ProcessaMensagens();
    if (doCiclo && form._pausa) return TFimLista::Pausada;
    Progresso(form, i + 1, total);
    const tables::TRUViNCM& ncm = lista.Objects(static_cast<int>(i));
    codigos.push_back(ncm.CodigoNcm);
    const common::TParametrosSQL porNcm = {{"ncm", ncm.CodigoNcm}};
    if (!common::ExecutaSQL("select codigo from grupofiscal where ncm = :ncm limit 1", "C",
                            porNcm).empty()) {
      common::ExecutaSQL("update grupofiscal set ativo = 'S' where ncm = :ncm", "E", porNcm);
    } else {
      common::ExecutaSQL(
          "insert into grupofiscal (ativo, descricao, ncm, ex) values ('S', :descricao, :ncm, :ex)",
          "E",
          {{"descricao", DescricaoGrupo(ncm.DescricaoNcm)},
           {"ncm", ncm.CodigoNcm},
           {"ex", ncm.CodigoCategoriaNcm.empty() ? std::string("0") : ncm.CodigoCategoriaNcm}});
    }
  }
  std::sort(codigos.begin(), codigos.end());
  codigos.erase(std::unique(codigos.begin(), codigos.end()), codigos.end());

  // The groups whose NCM left the nomenclature.
  std::vector<int> sairam;
  {
    db::TQuery q(&common::Cad().erp);
    q.SetSQL("select codigo, ncm from grupofiscal where ativo = 'S'");
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
      if (!std::binary_search(codigos.begin(), codigos.end(), q.FieldByName("ncm").AsString()))
        sairam.push_back(q.FieldByName("codigo").AsInteger());
  }
  for (std::size_t i = 0; i < sairam.size(); i += kCodigosPorComando) {
    const std::size_t n = std::min(kCodigosPorComando, sairam.size() - i);
    common::TParametrosSQL p;
    for (std::size_t j = 0; j < n; ++j) p.emplace_back("c" + std::to_string(j), sairam[i + j]);
    common::ExecutaSQL("update grupofiscal set ativo = 'N' where codigo in (" +
                           common::ParametrosLista("c", n) + ")",
                       "E", p);
  }
  if (doCiclo)
    form.Log("Atualização NCM: ativou os grupos fiscais que vieram do WS e inativou os que "
             "sairam;");
  return TFimLista::Atualizada;
}

bool TTarefasTabelas::AtualizaGruposFiscais(TForm_TelaQuorvantix& form) {
  Configura();
  return AtualizaListaNCM(form, false) == TFimLista::Atualizada;
}

bool TTarefasTabelas::AtualizaTabelaNCM(TForm_TelaQuorvantix& form) {
  try {
    Configura();
    if (!form.parametros.Active() || form.parametros.IsEmpty())
      throw rtl::Exception("nenhuma empresa para a atualização.");
    const std::string uf = form.parametros.FieldByName("uf").AsString();
    const int empresa = form.parametros.FieldByName("empresa").AsInteger();

    // Whether the IBPT publishes a newer table than the one stored, judged on one NCM.
    std::string ncmAmostra, exAmostra;
    {
      db::TQuery q(&common::Cad().erp);
      q.SetSQL("select ncm, ex from tabela_ibpt where ativo = 'S' and ncm <> '00000000'"
               " and LENGTH(ncm) >= 8 limit 1");
      q.Open();
      if (!q.IsEmpty()) {
        ncmAmostra = q.FieldByName("ncm").AsString();
        exAmostra = q.FieldByName("ex").AsString();
      }
    }
    int ex = 0;
    if (!rtl::TryStrToInt(rtl::Trim(exAmostra), ex))
      throw rtl::Exception(ncmAmostra.empty()
                               ? "tabela_ibpt não tem NCM ativo para comparar a vigência."
                               : "exceção \"" + exAmostra + "\" do NCM " + ncmAmostra +
                                     " em tabela_ibpt não é um número.");
    rtl::TDateTime armazenada = 0;
    {
      db::TQuery q(&common::Cad().erp);
      q.SetSQL("select max(vigenciafim) from tabela_ibpt where ncm = :ncm and uf = :uf");
      q.ParamByName("ncm").SetAsString(ncmAmostra);
      q.ParamByName("uf").SetAsString(uf);
      q.Open();
      armazenada = DataTarefasTabelas(q.Fields(0));
    }
    const tables::TRUViIBPTaxProdutoDTO amostra =
        ibptax_->API_ConsultarProduto(ncmAmostra, uf, ex, "", "", "", 0, "");
    if (amostra.VigenciaFim <= armazenada) return true;

    if (AtualizaListaNCM(form, true) != TFimLista::Atualizada) return true;

    // The rates of every active group for the company's state.
    form.ProgressBar1.SetPercent(0);
    db::TQuery grupos(&common::Cad().erp);
    grupos.SetSQL("select ncm, ex from grupofiscal where ativo = 'S' order by codigo");
    grupos.Open();
    const std::size_t total = static_cast<std::size_t>(grupos.RecordCount());
    std::size_t feitos = 0;
    db::TConnection& erp = common::Cad().erp;
    for (grupos.First(); !grupos.Eof(); grupos.Next()) {
      ProcessaMensagens();
      Progresso(form, ++feitos, total);
      if (form._pausa) return true;  // the clean-up of expired rows waits for a whole run
      const std::string ncm = grupos.FieldByName("ncm").AsString();
      const int exGrupo = rtl::StrToIntDef(rtl::Trim(grupos.FieldByName("ex").AsString()), 0);
      tables::TRUViIBPTaxProdutoDTO r;
      bool respondeu = false;
      for (int tentativa = 0; tentativa < kTentativasIBPT && !respondeu; ++tentativa) {
        try {
          r = ibptax_->API_ConsultarProduto(ncm, uf, exGrupo, "", "", "", 0, "");
          respondeu = true;
        } catch (const tables::ERUViHTTPError& e) {
          // A code the IBPT does not know (chapters and headings of the nomenclature) is an
          // answer: asking again only holds the cycle up.
          if (e.ResultCode >= 400 && e.ResultCode < 500) break;
          Pausa(kPausaTentativaMs);
        } catch (const rtl::Exception&) {
          // The IBPT fails now and then under load: the next attempt, then the next group.
          Pausa(kPausaTentativaMs);
        }
      }
      if (!respondeu || r.Codigo.empty()) continue;
      // This company's rows for this state only: others keep their own rates.
      db::EmTransacao(erp, [&] {
        common::ExecutaSQL(
            "delete from tabela_ibpt where ncm = :ncm and ex = :ex and vigenciafim = :fim"
            " and uf = :uf and empresa = :empresa",
            "E",
            {{"ncm", r.Codigo},
             {"ex", std::to_string(r.EX)},
             {"fim", common::TValorSQL::Data(r.VigenciaFim)},
             {"uf", uf},
             {"empresa", empresa}});
        common::ExecutaSQL(
            "insert into tabela_ibpt (empresa, ncm, aliquota, id_cf, descricao,"
            " aliquota_nacional, aliquota_importada, aliquota_estadual, aliquota_municipal,"
            " vigenciainicio, vigenciafim, chave, versao, fonte, ex, uf, ativo) values"
            " (:empresa, :ncm, 0, 0, :descricao, :nacional, :importada, :estadual, :municipal,"
            " :inicio, :fim, :chave, :versao, :fonte, :ex, :uf, 'S')",
            "E",
            {{"empresa", empresa},
             {"ncm", r.Codigo},
             {"descricao", r.Descricao},
             {"nacional", r.Nacional},
             {"importada", r.Importado},
             {"estadual", r.Estadual},
             {"municipal", r.Municipal},
             {"inicio", common::TValorSQL::Data(r.VigenciaInicio)},
             {"fim", common::TValorSQL::Data(r.VigenciaFim)},
             {"chave", r.Chave},
             {"versao", r.Versao},
             {"fonte", r.Fonte},
             {"ex", std::to_string(r.EX)},
             {"uf", uf}});
      });
      form.Log("Atualizou IBPT do NCM: " + r.Codigo);
    }
    common::ExecutaSQL("delete from tabela_ibpt where vigenciafim < current_date", "E");
  } catch (const rtl::Exception& e) {
    form.Log("Problemas na atualização do NCM e IBPT. Erro: " + e.Message);
  }
  return true;
}

bool TTarefasTabelas::EnviaTotalizadoresNota(TForm_TelaQuorvantix& form) {
  try {
    const int empresa = form.parametros.FieldByName("empresa").AsInteger();
    db::TQuery q(&common::Cad().erp);
    q.SetSQL(kSqlTotais);
    q.ParamByName("empresa").SetAsInteger(empresa);
    q.Open();
    const int codigo = gravaDadosNota(
        form.Rest, form._cod_cliente, q.FieldByName("nfe_aberta").AsInteger(),
        q.FieldByName("nfce_aberta").AsInteger(), q.FieldByName("nfce_contingencia").AsInteger(),
        DataTarefasTabelas(form.parametros_nota.FieldByName("vencimento_cerficado")),
        DataTarefasTabelas(q.FieldByName("data_ultima_nota")), form.parametros.FieldByName("cnpj").AsString(),
        std::to_string(empresa), form.parametros.FieldByName("razao").AsString());
    form.Log(codigo != 0 ? "Enviando inf. totalizadores nota para travenquist......."
                         : "Falha ao enviar inf. totalizadores nota para travenquist");
  } catch (const rtl::Exception& e) {
    form.Log("Falha ao enviar inf. totalizadores nota para travenquist. Erro:" + e.Message);
  }
  return true;
}

}  // namespace monitor
