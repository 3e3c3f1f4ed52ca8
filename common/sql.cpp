#include "common/sql.h"

#include "common/dados.h"
#include "platform/db/params.h"
#include "platform/db/query.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace common {

namespace {

template <class... F>
struct TVisitante : F... {
  using F::operator()...;
};
template <class... F>
TVisitante(F...) -> TVisitante<F...>;

// The bound texts, which a server message can quote back ("Duplicate entry '...'",
// "Incorrect integer value: '...'"); numbers are no secrets and are left alone.
std::vector<std::string> TextosLigados(const db::TParams& params) {
  std::vector<std::string> out;
  for (int i = 0; i < params.Count(); ++i) {
    const db::TFieldValue& v = params.Items(i).Value();
    if (const auto* s = std::get_if<std::string>(&v); s && !s->empty()) out.push_back(*s);
  }
  return out;
}

// Each '...' part of `mensagem` that holds one of `valores` becomes '***'.
std::string MascaraValores(const std::string& mensagem, const std::vector<std::string>& valores) {
  if (valores.empty()) return mensagem;
  std::string out;
  std::size_t i = 0;
  while (i < mensagem.size()) {
    const std::size_t abre = mensagem.find('\'', i);
    const std::size_t fecha = abre == std::string::npos ? abre : mensagem.find('\'', abre + 1);
    if (fecha == std::string::npos) {
      out.append(mensagem, i, std::string::npos);
      break;
    }
    const std::string dentro = mensagem.substr(abre + 1, fecha - abre - 1);
    bool contem = false;
    for (const std::string& v : valores) contem = contem || dentro.find(v) != std::string::npos;
    out.append(mensagem, i, abre + 1 - i);
    out += contem ? "***" : dentro;
    out += '\'';
    i = fecha + 1;
  }
  return out;
}

std::string Executa(const std::string& sql, const std::string& modo,
                    const TParametrosSQL* parametros, db::TConnection* conexao) {
  TCad& cad = Cad();
  db::TQuery& q = cad.qauxret;
  std::string resultado;
  std::vector<std::string> ligados;
  try {
    q.Close();
    q.SetConnection(conexao ? conexao : &cad.erp);
    q.SetSQL(sql);
    // The query is shared: a name that stays from the previous statement must not keep the
    // value bound then.
    for (int i = 0; i < q.Params().Count(); ++i) q.Params().Items(i).Clear();
    if (parametros) {
      for (const auto& [nome, valor] : *parametros) valor.BindTo(q.ParamByName(nome));
      ligados = TextosLigados(q.Params());
    }
    if (modo == "E") {
      q.ExecSQL();
      resultado = "OK";
    } else {
      q.Open();
      if (!q.IsEmpty() && q.FieldCount() > 0) resultado = q.Fields(0).AsString();
    }
    q.Close();
  } catch (const rtl::Exception& e) {
    const std::string texto = q.SQL().Text();
    q.Close();
    q.SetConnection(&cad.erp);
    throw EErroSQL("Erro na execução do SQL: \r \"" + texto + "\" \r ERRO: " +
                   MascaraValores(e.Message, ligados));
  }
  q.SetConnection(&cad.erp);
  return resultado;
}

int ParaInteiro(const std::string& modo, const std::string& resultado) {
  return modo == "C" ? rtl::StrToIntDef(resultado, 0) : 0;
}

}  // namespace

void TValorSQL::BindTo(db::TParam& param) const {
  std::visit(TVisitante{
                 [&](std::monostate) { param.Clear(); },
                 [&](int64_t v) { param.SetAsLargeInt(v); },
                 [&](double v) { param.SetAsFloat(v); },
                 [&](rtl::Currency v) { param.SetAsCurrency(v); },
                 [&](const std::string& v) { param.SetAsString(v); },
                 [&](TData v) { param.SetAsDate(v.Valor); },
                 [&](TDataHora v) { param.SetAsDateTime(v.Valor); },
             },
             v_);
}

std::string ExecutaSQL(const std::string& sql, const std::string& modo, db::TConnection* conexao) {
  return Executa(sql, modo, nullptr, conexao);
}

std::string ExecutaSQL(const std::string& sql, const std::string& modo,
                       const TParametrosSQL& parametros, db::TConnection* conexao) {
  return Executa(sql, modo, &parametros, conexao);
}

int ExecutaSQLInteiro(const std::string& sql, const std::string& modo, db::TConnection* conexao) {
  return ParaInteiro(modo, ExecutaSQL(sql, modo, conexao));
}

int ExecutaSQLInteiro(const std::string& sql, const std::string& modo,
                      const TParametrosSQL& parametros, db::TConnection* conexao) {
  return ParaInteiro(modo, ExecutaSQL(sql, modo, parametros, conexao));
}

bool UsuarioMySQLExiste(const std::string& usuario) {
  db::TQuery& q = Cad().Query(10);
  q.Close();
  q.SetSQL("SELECT COUNT(*) AS total FROM mysql.user WHERE user = :user");
  q.ParamByName("user").SetAsString(usuario);
  q.Open();
  return q.FieldByName("total").AsLargeInt() > 0;
}

bool StatusAberto(int codigo, const std::string& tabela) {
  ValidaIdentificadorSQL(tabela);
  return ExecutaSQL("select codigo from " + rtl::LowerCase(tabela) +
                        " where codigo = :codigo and status <> 'A'",
                    "C", {{"codigo", codigo}})
      .empty();
}

void ValidaIdentificadorSQL(const std::string& nome) {
  bool valido = !nome.empty();
  for (char c : nome) valido = valido && (rtl::CharIsNum(c) || c == '_' ||
                                          (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
  if (!valido) throw rtl::Exception("Identificador SQL inválido: \"" + nome + "\"");
}

std::vector<int64_t> ListaCodigos(const std::string& lista) {
  std::vector<int64_t> codigos;
  for (const std::string& parte : rtl::SplitString(lista, ",")) {
    const std::string item = rtl::Trim(parte);
    if (item.empty()) continue;
    int64_t v = 0;
    if (!rtl::TryStrToInt64(item, v)) throw rtl::Exception("Código inválido na lista: " + item);
    codigos.push_back(v);
  }
  return codigos;
}

std::string ParametrosLista(const std::string& prefixo, size_t quantos) {
  if (quantos == 0) return "null";
  std::string s;
  for (size_t i = 0; i < quantos; ++i) s += (i ? ", :" : ":") + prefixo + std::to_string(i);
  return s;
}

}  // namespace common
