#include "app/tarefas_contador.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

#include "app/tela_quorvantix.h"
#include "app/ws_liberacao_kz.h"
#include "common/dados.h"
#include "common/rede.h"
#include "common/sql.h"
#include "platform/db/query.h"
#include "platform/rtl/encoding.h"
#include "platform/rtl/strings.h"
#include "platform/ui/user_interface.h"

namespace monitor {

namespace {

// The portal's balloons stay until the operator closes them.
constexpr int kBalaoMs = 10000000;

// The documents not yet delivered, in the portal's columns. `origem` tells the table a row
// came from, so that its batch and its marking never depend on the note's kind. Each
// company's CNPJ is that of its first parametros row: a join would repeat the document for
// every extra row. At most 50 documents per round, all kinds together.
const char* const kSqlDocumentos =
    "select * from (\n"
    "select 1 as origem, n.sincronizado, n.codigo, n.nota, n.saidaentrada, n.tag_contador,\n"
    "  n.dataemissao,\n"
    "  case when n.saidaentrada = 'E' and n.proprioterceiro = 1 then date(n.datasaidaentrada)\n"
    "    else n.dataemissao end as datasaidaentrada,\n"
    "  n.tipo, n.status, n.chave_nfe, n.serie, c.razao, c.cnpj, n.nfe_xml,\n"
    "  (select p.cnpj from parametros p where p.empresa = n.empresa order by p.codigo limit 1)\n"
    "    as cnpj_empresa\n"
    "from nota n left join cliente c on c.codigo = n.cliente\n"
    "where n.sincronizado = 'N' and n.dataemissao >= '2018-01-01'\n"
    "  and (n.status in ('F', 'C', 'I') or n.proprioterceiro = 1)\n"
    "  and (n.nota_importada = 0 or n.nota_importada is null or n.situacao_importacao = 'V')\n"
    "union all\n"
    "select 2, k.sincronizado, k.codigo, k.numero, 'E', 0, date(k.emissao), date(k.emissao),\n"
    "  5, k.status, k.cte_chave, k.serie, c.razao, c.cnpj, k.cte_xml,\n"
    "  (select p.cnpj from parametros p where p.empresa = k.empresa order by p.codigo limit 1)\n"
    "from conhecimento k left join cliente c on c.codigo = k.emitente\n"
    "where k.sincronizado = 'N' and k.status in ('F', 'C', 'I')\n"
    "  and k.cte_chave is not null and k.cte_chave <> ''\n"
    "union all\n"
    "select 3, cc.sincronizado, cc.codigo, n.nota, 'S', 0, date(cc.data), date(cc.data),\n"
    "  23, cc.status, n.chave_nfe, n.serie, c.razao, c.cnpj, cc.xml,\n"
    "  (select p.cnpj from parametros p where p.empresa = cc.empresa order by p.codigo limit 1)\n"
    "from cartacorrecao cc left join nota n on n.codigo = cc.nota\n"
    "  left join cliente c on c.codigo = n.cliente\n"
    "where cc.sincronizado = 'N' and cc.status = 'F'\n"
    ") documentos\n"
    "order by tipo, codigo\n"
    "limit 50";

const char* const kSqlTags =
    "select t.*,\n"
    "  (select p.cnpj from parametros p where p.empresa = t.empresa order by p.codigo limit 1)\n"
    "    as cnpj_empresa\n"
    "from tag_contador t\n"
    "where t.sincronizado = 'N'\n"
    "order by t.codigo";

const char* const kSqlBatimento = "update parametros_nota set monitorparado = CURRENT_TIMESTAMP";

std::string B64(const std::string& texto) { return rtl::EncodeBase64(texto); }

// `"nome": "valor"`, the value escaped for JSON.
std::string MembroTarefasContador(const char* nome, const std::string& valor) {
  return std::string("\"") + nome + "\": \"" + common::EscapaJSON(valor) + "\"";
}

// The portal's fixed layout: ",{   " before the first member, ",    " between members, " }".
std::string Elemento(const std::vector<std::string>& membros) {
  std::string s = ",{   ";
  for (std::size_t i = 0; i < membros.size(); ++i) {
    if (i > 0) s += ",    ";
    s += membros[i];
  }
  return s + " }";
}

std::string DataTarefasContador(const db::TField& f) {
  return f.IsNull() ? std::string() : rtl::FormatDateTime("dd/mm/yyyy", f.AsDateTime());
}

void Balao(const std::string& titulo, const std::string& texto) {
  ui::Ui().Notify(titulo, texto, ui::nkError, kBalaoMs);
}

// One batch of one table: the elements and the codes they carry.
struct TLote {
  std::string Elementos;
  std::vector<int64_t> Codigos;
};

// Marks "S" the rows of `tabela` the portal accepted (`cods_ok`) among those of the batch;
// the number of rows it changed. A code list that does not read raises.
int64_t MarcaSincronizados(const std::string& tabela, const std::string& cods_ok,
                           const std::vector<int64_t>& enviados) {
  std::vector<int64_t> aceitos;
  for (int64_t c : common::ListaCodigos(cods_ok))
    if (std::find(enviados.begin(), enviados.end(), c) != enviados.end()) aceitos.push_back(c);
  if (aceitos.empty()) return 0;
  db::TQuery q(&common::Cad().erp);
  q.SetSQL("update " + tabela + " set sincronizado = 'S' where sincronizado = 'N' and codigo in (" +
           common::ParametrosLista("c", aceitos.size()) + ")");
  for (std::size_t i = 0; i < aceitos.size(); ++i)
    q.ParamByName("c" + std::to_string(i)).SetAsLargeInt(aceitos[i]);
  q.ExecSQL();
  return q.RowsAffected();
}

// Sends one batch and marks what the portal accepted; the number of rows marked.
int64_t EnviaLoteContador(TForm_TelaQuorvantix& form, const TLote& lote, const std::string& tabela,
                          const std::string& rotulo) {
  if (lote.Elementos.empty()) return 0;
  std::string cods_ok, cods_erro, mensagem;
  EnviaXmlNota2(form.Rest, "[" + lote.Elementos.substr(1) + "]", cods_ok, cods_erro, mensagem);
  int64_t marcados = 0;
  if (cods_ok != "0" && !cods_ok.empty()) {
    try {
      marcados = MarcaSincronizados(tabela, cods_ok, lote.Codigos);
      form.Log(rotulo + " enviados: " + cods_ok);
    } catch (const rtl::Exception& e) {
      form.Log("Erro ao marcar " + rotulo + " sincronizado: " + e.Message);
      Balao("ERRO AO MARCAR " + rtl::UpperCase(rotulo) + " COMO SINCRONIZADO.", e.Message);
    }
  }
  if (cods_erro != "0") {
    form.Log(rotulo + " NAO enviados: " + cods_erro);
    form.MemoDados.Add("Erro: " + mensagem);
    Balao("FALHA PORTAL CONTADOR",
          "ALGUNS " + rtl::UpperCase(rotulo) + " NAO FORAM ENVIADOS PARA O PORTAL DO CONTADOR.");
  }
  return marcados;
}

// The heartbeat after a round; a failure of the round itself is the one reported.
void Batimento(bool falhou) {
  try {
    common::ExecutaSQL(kSqlBatimento, "E");
  } catch (const rtl::Exception&) {
    if (!falhou) throw;
  }
}

}  // namespace

TTarefasContador::TTarefasContador() : ProcessaMensagens([] { ui::Ui().ProcessMessages(); }) {}

std::string TTarefasContador::MontaJSONDocumento(const db::TDataSet& q, int cod_cliente,
                                                 rtl::TDateTime hoje) {
  auto texto = [&q](const char* campo) { return q.FieldByName(campo).AsString(); };
  return Elemento({MembroTarefasContador("codigo", texto("codigo")),
                   MembroTarefasContador("data", rtl::FormatDateTime("dd/mm/yyyy", hoje)),
                   MembroTarefasContador("dataemissao", DataTarefasContador(q.FieldByName("dataemissao"))),
                   MembroTarefasContador("datasaidaentrada", DataTarefasContador(q.FieldByName("datasaidaentrada"))),
                   MembroTarefasContador("serie", texto("serie")),
                   MembroTarefasContador("numero", texto("nota")),
                   MembroTarefasContador("tipo", texto("tipo")),
                   MembroTarefasContador("tag_contador", texto("tag_contador")),
                   MembroTarefasContador("status", texto("status")),
                   MembroTarefasContador("saidaentrada", texto("saidaentrada")),
                   MembroTarefasContador("chave_nfe", B64(texto("chave_nfe"))),
                   MembroTarefasContador("razao", B64(texto("razao"))),
                   MembroTarefasContador("cnpj", B64(texto("cnpj"))),
                   // The stored document as it is: its quotes are part of what was signed.
                   MembroTarefasContador("xml", B64(texto("nfe_xml"))),
                   MembroTarefasContador("cod_cliente", std::to_string(cod_cliente)),
                   MembroTarefasContador("cnpj_empresa", B64(texto("cnpj_empresa")))});
}

bool TTarefasContador::EnviaDocumentosContador(TForm_TelaQuorvantix& form) {
  db::TQuery query2(&common::Cad().erp);
  query2.SetSQL(kSqlDocumentos);
  for (;;) {
    query2.Close();
    query2.Open();
    if (query2.IsEmpty()) {
      query2.Close();
      form.Log("Nenhum documento para ser enviado ao contador.");
      return true;
    }
    int64_t marcados = 0;
    try {
      ProcessaMensagens();
      form.Log("Enviando documentos para o contador.......");
      // Notes, CT-e, correction letters: as `origem` numbers them.
      TLote lotes[3];
      const rtl::TDateTime hoje = rtl::Date();
      for (query2.First(); !query2.Eof(); query2.Next()) {
        ProcessaMensagens();
        const int origem = query2.FieldByName("origem").AsInteger();
        TLote& lote = lotes[origem >= 1 && origem <= 3 ? origem - 1 : 0];
        lote.Elementos += MontaJSONDocumento(query2, form._cod_cliente, hoje);
        lote.Codigos.push_back(query2.FieldByName("codigo").AsInteger());
      }
      marcados += EnviaLoteContador(form, lotes[0], "nota", "Notas");
      marcados += EnviaLoteContador(form, lotes[1], "conhecimento", "CTes");
      marcados += EnviaLoteContador(form, lotes[2], "cartacorrecao", "CCes");
    } catch (...) {
      query2.Close();
      Batimento(true);
      throw;
    }
    query2.Close();
    Batimento(false);
    if (marcados == 0) return true;
  }
}

bool TTarefasContador::EnviaTagsContador(TForm_TelaQuorvantix& form) {
  db::TQuery qtags(&common::Cad().erp);
  qtags.SetSQL(kSqlTags);
  qtags.Open();
  if (qtags.IsEmpty()) return true;
  ProcessaMensagens();
  std::string lote;
  std::vector<int64_t> codigos;
  for (qtags.First(); !qtags.Eof(); qtags.Next()) {
    ProcessaMensagens();
    lote += Elemento({MembroTarefasContador("codigo", qtags.FieldByName("codigo").AsString()),
                      MembroTarefasContador("descricao", B64(qtags.FieldByName("descricao").AsString())),
                      MembroTarefasContador("cnpj", B64(qtags.FieldByName("cnpj_empresa").AsString()))});
    codigos.push_back(qtags.FieldByName("codigo").AsInteger());
  }
  qtags.Close();

  std::string cods_ok, cods_erro, mensagem;
  EnviaTagContador(form.Rest, "[" + lote.substr(1) + "]", cods_ok, cods_erro, mensagem);
  if (cods_ok != "0" && !cods_ok.empty()) {
    try {
      MarcaSincronizados("tag_contador", cods_ok, codigos);
      form.Log("Tags enviadas contador: " + cods_ok);
    } catch (const rtl::Exception& e) {
      form.Log("Erro ao enviar Tags contador: " + e.Message);
      Balao("ERRO AO MARCAR TAGS COMO SINCRONIZADO.", e.Message);
      return true;
    }
  }
  if (cods_erro != "0") {
    form.Log("Tags NÃO enviadas: " + cods_erro);
    form.MemoDados.Add("Erro: " + mensagem);
    Balao("FALHA PORTAL CONTADOR", "ALGUMAS TAGS NÃO FORAM ENVIADAS PARA O PORTAL DO CONTADOR.");
  }
  return true;
}

}  // namespace monitor
