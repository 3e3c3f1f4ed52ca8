#include "common/whatsapp.h"

#include "common/dados.h"
#include "common/parametrizacao.h"
#include "common/sql.h"
#include "platform/db/query.h"
#include "platform/rtl/strings.h"

namespace common {

namespace {

// Numbers of 9 characters or fewer lack the area code.
constexpr int kMinimoFone = 10;

// qaux2 is shared: it is left closed whatever happens.
struct TFechaQuery {
  db::TQuery& q;
  ~TFechaQuery() { q.Close(); }
};

void DataParam(db::TQuery& q, const std::string& data) {
  if (data.empty())
    q.ParamByName("data").Clear();
  else
    q.ParamByName("data").SetAsString(data);
}

}  // namespace

bool AgendaDisparoWhatsap(const std::string& tipo, const std::string& titulo,
                          const std::string& texto, const std::string& nome, int cliente,
                          int clienteContato, int movimento, int empresa, const std::string& data,
                          int produto) {
  TCad& cad = Cad();
  if (empresa == 0) empresa = cad._empresa;
  if (LeParametrizacao("UTILIZA_DISPARO_WHATSAP", empresa) == "N") return false;

  const int terminal = ExecutaSQLInteiro(
      "select coalesce(clienteterminal, 0) from parametros where empresa = :empresa "
      "order by codigo limit 1",
      "C", {{"empresa", cad._empresa}});
  if (cliente == terminal) return false;

  const std::string fone =
      ExecutaSQL("select fone2 from cliente where codigo = :codigo", "C", {{"codigo", cliente}});
  if (rtl::UTF8Length(fone) < kMinimoFone) return false;

  ExecutaSQL("delete from whatsap_disparo where data < date_sub(curdate(), interval 30 day)", "E");

  db::TQuery& q = cad.qaux2;
  q.Close();
  TFechaQuery fecha{q};
  std::string tituloMsg = titulo;
  std::string corpo = texto;
  if (texto.empty()) {
    q.SetSQL(
        "select titulo, mensagem from whatsap_mensagem where tipo = :tipo and produto = :produto "
        "order by codigo limit 1");
    q.ParamByName("tipo").SetAsString(tipo);
    q.ParamByName("produto").SetAsInteger(produto);
    q.Open();
    if (q.IsEmpty()) return false;
    tituloMsg = q.FieldByName("titulo").AsString();
    corpo = q.FieldByName("mensagem").AsString();
    q.Close();
  }
  corpo = rtl::StringReplace(corpo, "#NOME", nome, rtl::rfIgnoreCase);

  q.SetSQL(
      "select codigo from whatsap_disparo where tipo = :tipo and cliente = :cliente "
      "and titulo = :titulo and data = coalesce(:data, curdate()) "
      "and movimento = :movimento limit 1");
  q.ParamByName("tipo").SetAsString(tipo);
  q.ParamByName("cliente").SetAsInteger(cliente);
  q.ParamByName("titulo").SetAsString(tituloMsg);
  DataParam(q, data);
  q.ParamByName("movimento").SetAsInteger(movimento);
  q.Open();
  if (!q.IsEmpty()) return false;
  q.Close();

  q.SetSQL(
      "insert into whatsap_disparo (data, hora, titulo, texto, status, cliente, movimento, "
      "empresa, usuario, tipo, validado, cliente_contato) values (coalesce(:data, curdate()), "
      "curtime(), :titulo, :texto, 'A', :cliente, :movimento, :empresa, :usuario, :tipo, 'N', "
      ":cliente_contato)");
  DataParam(q, data);
  q.ParamByName("titulo").SetAsString(tituloMsg);
  q.ParamByName("texto").SetAsString(corpo);
  q.ParamByName("cliente").SetAsInteger(cliente);
  q.ParamByName("movimento").SetAsInteger(movimento);
  q.ParamByName("empresa").SetAsInteger(empresa);
  q.ParamByName("usuario").SetAsInteger(cad._usuario);
  q.ParamByName("tipo").SetAsString(tipo);
  q.ParamByName("cliente_contato").SetAsInteger(clienteContato);
  q.ExecSQL();
  return true;
}

}  // namespace common
