#include "common/consultas.h"

#include "common/dados.h"
#include "common/dialogos.h"
#include "common/sql.h"
#include "platform/db/query.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"
#include "platform/ui/controls.h"
#include "platform/ui/user_interface.h"

namespace common {

namespace {

// Closes the query however the scope ends.
struct TFechaAoSair {
  db::TQuery& q;
  ~TFechaAoSair() { q.Close(); }
};

struct TAchado {
  bool Encontrado = false;
  int Codigo = 0;
  std::string Descricao;
};

[[noreturn]] void ErroLocaliza(const std::string& sql, const std::string& mensagem) {
  throw rtl::Exception(
      "Ocorreu um erro, anote esta mensagem e ligue para o suporte técnico.\r\n\r\nQuery: \r\n" +
      sql + "\r\n\r\nErro: \r\n" + mensagem);
}

// The row of `tabela` whose `chave` is `codigo`, or, with `usaAlternativo`, whose
// `alternativo` is `textoAlternativo`; the first one when both match different rows.
TAchado Procura(const std::string& tabela, const std::string& chave,
                const std::string& alternativo, bool usaAlternativo,
                const std::string& textoAlternativo, const std::string& campoDescricao,
                const std::string& campoDescricao2, int codigo) {
  ValidaIdentificadorSQL(tabela);
  ValidaIdentificadorSQL(chave);
  for (const std::string* opcional : {&alternativo, &campoDescricao, &campoDescricao2})
    if (!opcional->empty()) ValidaIdentificadorSQL(*opcional);

  std::string sql = "select " + chave;
  if (!campoDescricao.empty()) sql += ", " + campoDescricao;
  if (!campoDescricao2.empty()) sql += ", " + campoDescricao2;
  sql += " from " + tabela + " where " + chave + " = :codigo";
  if (usaAlternativo) sql += " or " + alternativo + " = :alternativo";

  db::TQuery& q = Cad().qlocaliza;
  TFechaAoSair fecha{q};
  TAchado achado;
  try {
    q.Close();
    q.SetSQL(sql);
    q.ParamByName("codigo").SetAsInteger(codigo);
    if (usaAlternativo) q.ParamByName("alternativo").SetAsString(textoAlternativo);
    q.Open();
    if (q.IsEmpty()) return achado;
    achado.Encontrado = true;
    achado.Codigo = q.FieldByName(chave).AsInteger();
    if (!campoDescricao.empty()) achado.Descricao = q.FieldByName(campoDescricao).AsString();
    if (!campoDescricao2.empty())
      achado.Descricao += " -  " + q.FieldByName(campoDescricao2).AsString();
  } catch (const db::EDatabaseError& e) {
    ErroLocaliza(sql, e.Message);
  }
  return achado;
}

bool TemAtivo(const std::string& tabela) {
  for (const char* t : {"cliente", "fornecedor", "produto", "usuario"})
    if (rtl::SameText(tabela, t)) return true;
  return false;
}

bool Inativo(const std::string& tabela, int codigo) {
  const std::string sql = "select ativo from " + tabela + " where codigo = :codigo";
  db::TQuery& q = Cad().Query(5);
  TFechaAoSair fecha{q};
  try {
    q.Close();
    q.SetSQL(sql);
    q.ParamByName("codigo").SetAsInteger(codigo);
    q.Open();
    return q.FieldByName("ativo").AsString() == "N";
  } catch (const db::EDatabaseError& e) {
    ErroLocaliza(sql, e.Message);
  }
}

void MostraInativo(const std::string& tabela) {
  MensagemInformacao("Atenção o " + tabela + " está inativo! Favor selecionar outro " + tabela +
                     " ou entre em contato com seu supervisor!");
}

// Opens general query 10 with the sector and the current company bound.
db::TQuery& AbreSetor(const std::string& sql, int setor) {
  db::TQuery& q = Cad().Query(10);
  q.Close();
  q.SetSQL(sql);
  q.ParamByName("setor").SetAsInteger(setor);
  q.ParamByName("empresa").SetAsInteger(Cad()._empresa);
  q.Open();
  return q;
}

int CodigoDoSetor(const std::string& sql, int setor, const char* faltando) {
  db::TQuery& q = AbreSetor(sql, setor);
  if (q.IsEmpty()) {
    q.Close();
    MensagemInformacao(faltando);
    rtl::Abort();
  }
  const int codigo = q.Fields(0).AsInteger();
  q.Close();
  return codigo;
}

}  // namespace

bool LocalizaCodigo(const std::string& tabela, const std::string& alternativo,
                    const std::string& campoDescricao, const std::string& campoDescricao2,
                    int codigo, ui::TEdit& edCodigo, ui::TEdit& descricao, bool semTesteAtivo) {
  if (rtl::SameText(tabela, "usuario") && Cad()._usuario_tecnico == "S") semTesteAtivo = true;
  if (codigo <= 0) {
    descricao.SetText("");
    return false;
  }
  const bool usaAlternativo = !alternativo.empty() && !descricao.Text().empty();
  const TAchado achado = Procura(tabela, "codigo", alternativo, usaAlternativo, descricao.Text(),
                                 campoDescricao, campoDescricao2, codigo);
  if (!achado.Encontrado) {
    descricao.SetText(" ");
    edCodigo.SetText("0");
    return false;
  }
  if (TemAtivo(tabela) && !semTesteAtivo && Inativo(tabela, achado.Codigo)) {
    MostraInativo(tabela);
    descricao.SetText(" ");
    edCodigo.SetText("0");
    rtl::Abort();
  }
  descricao.SetText(achado.Descricao);
  edCodigo.SetText(rtl::IntToStr(achado.Codigo));
  return true;
}

bool LocalizaCodigoLabel(const std::string& tabela, const std::string& alternativo,
                         const std::string& campoDescricao, const std::string& campoDescricao2,
                         int codigo, ui::TEdit& edCodigo, ui::TLabel& descricao,
                         bool semTesteAtivo) {
  if (codigo <= 0) return false;
  const bool usaAlternativo = !alternativo.empty() && !descricao.Caption().empty();
  const TAchado achado = Procura(tabela, "codigo", alternativo, usaAlternativo,
                                 descricao.Caption(), campoDescricao, campoDescricao2, codigo);
  if (!achado.Encontrado) {
    if (descricao.Caption() != "Selecionar....") descricao.SetCaption(" ");
    return false;
  }
  if (TemAtivo(tabela) && !semTesteAtivo && Inativo(tabela, achado.Codigo)) {
    MostraInativo(tabela);
    rtl::Abort();
  }
  descricao.SetCaption(achado.Descricao);
  edCodigo.SetText(rtl::IntToStr(achado.Codigo));
  return true;
}

bool LocalizaCodigoCampo(const std::string& tabela, const std::string& chave,
                         const std::string& alternativo, const std::string& campoDescricao,
                         const std::string& campoDescricao2, int codigo, ui::TEdit& edCodigo,
                         ui::TEdit& descricao) {
  descricao.SetText("");
  if (codigo <= 0) return false;
  const TAchado achado = Procura(tabela, chave, alternativo, !alternativo.empty(),
                                 descricao.Text(), campoDescricao, campoDescricao2, codigo);
  if (!achado.Encontrado) {
    descricao.SetText(" ");
    edCodigo.SetText("0");
    return false;
  }
  descricao.SetText(achado.Descricao);
  edCodigo.SetText(rtl::IntToStr(achado.Codigo));
  return true;
}

db::TQuery* AbreQuery(int numero, const std::string& texto, const std::string& modo) {
  db::TQuery& q = Cad().Query(numero);
  if (modo != "E" && modo != "C") return &q;
  q.DisableControls();
  try {
    q.Close();
    q.SetSQL(texto);
    for (int i = 0; i < q.Params().Count(); ++i) q.Params().Items(i).Clear();
    if (modo == "E")
      q.ExecSQL();
    else
      q.Open();
  } catch (const rtl::Exception& e) {
    MensagemFalha("Ocorreu o erro : \r\n" + e.Message + "\r\n" + texto);
    q.EnableControls();
    q.Close();
    rtl::Abort();
  }
  q.EnableControls();
  if (modo == "E") {
    q.Close();
    return nullptr;
  }
  return &q;
}

rtl::TDateTime DataServidor() {
  db::TQuery& q = Cad().datasistema;
  TFechaAoSair fecha{q};
  q.Close();
  q.Open();
  return q.FieldByName("data").AsDateTime();
}

std::string HoraServidor() {
  db::TQuery& q = Cad().horasistema;
  TFechaAoSair fecha{q};
  q.Close();
  q.Open();
  return rtl::FormatDateTime("hh:nn", q.FieldByName("hora").AsDateTime());
}

void FechaConsultas() {
  for (db::TQuery& q : Cad().query) q.Close();
}

bool Confirma(const std::string& acao, const std::string& objeto, const std::string& titulo) {
  return Pergunta(acao + " " + objeto + " ?", titulo);
}

bool Pergunta(const std::string& texto, const std::string& titulo) {
  return CaixaMensagem(texto, titulo, ui::mtConfirmation, {ui::mbYes, ui::mbNo}) == ui::mrYes;
}

int ContaCaixaSetor(int setor) {
  return CodigoDoSetor(
      "select conta_banco.codigo from setor_conta\n"
      "inner join conta_banco on conta_banco.codigo = setor_conta.conta\n"
      "where setor_conta.setor = :setor and setor_conta.caixa = 'S'\n"
      "and setor_conta.empresa = :empresa",
      setor,
      "É necessário configurar a conta do setor nos parâmetros do sistema para poder continuar!");
}

int EstoqueSetor(int setor) {
  return CodigoDoSetor(
      "select setor_estoque.estoque from setor_estoque\n"
      "where setor_estoque.setor = :setor and setor_estoque.empresa = :empresa",
      setor, "É necessário configurar o estoque do setor nos parâmetros do sistema para continuar!");
}

void AcessarURL(const std::string& endereco) {
  const int resultado = ui::Ui().OpenDocument(endereco);
  if (resultado > 32) return;
  std::string texto;
  switch (resultado) {
    case 0: texto = "Memória Insuficiente para acessar a URL."; break;
    case 2: texto = "Endereço URL não encontrado."; break;
    case 3: texto = "Diretório não encontrado."; break;
    case 11: texto = "Formato inválido de Arquivo."; break;
    default: texto = "Erro No.:" + rtl::IntToStr(resultado) + " em AcessarURL";
  }
  CaixaMensagem(texto, "Erro AcessarURL", ui::mtCustom);
}

void AbreNavegador(const std::string&, const std::string& endereco) { AcessarURL(endereco); }

}  // namespace common
