#include "common/email_documento.h"

#include <memory>

#include "common/consultas.h"
#include "common/dados.h"
#include "common/dialogos.h"
#include "common/form_email.h"
#include "common/texto.h"
#include "platform/db/query.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"
#include "platform/ui/telas.h"

namespace common {

namespace {

constexpr const char* kAgradecimento =
    "Através da presente, vimos agradecer-lhes a preferência e a confiança depositada em nosso "
    "trabalho.";
constexpr const char* kDisposicao =
    "Estaremos a inteira disposição para esclarecimentos que se julguem necessários.";

std::string E(const std::string& t, int w, const std::string& fill = ".") { return Epacaos(t, w, "E", fill); }
std::string D(const std::string& t, int w, const std::string& fill = ".") { return Epacaos(t, w, "D", fill); }
std::string Num(double v) { return rtl::FormatFloat("#,##0.00", v); }
std::string Sublinhado() { return std::string(100, '_'); }

// Queries 1 and 2 closed however the composition ends.
struct TConsultas {
  db::TQuery& Cab = Cad().Query(1);
  db::TQuery& Itens = Cad().Query(2);
  ~TConsultas() {
    Cab.Close();
    Itens.Close();
  }
  std::string S(const std::string& c) const { return Cab.FieldByName(c).AsString(); }
  double F(const std::string& c) const { return Cab.FieldByName(c).AsFloat(); }
};

// The dialog: the registered screen, else one of our own that composes and sends nothing.
class TDialogo {
public:
  TDialogo() {
    ui::Telas().Purga();
    ui::TTela* t = ui::Telas().Cria("Tform_email");
    form_ = dynamic_cast<TForm_email*>(t);
    if (t && !form_) {
      t->Release();
      ui::Telas().Purga();
    }
    if (!form_) {
      proprio_ = std::make_unique<TForm_email>();
      form_ = proprio_.get();
    }
    form_->Tag = 1;
  }
  ~TDialogo() {
    if (!proprio_) {
      form_->Release();
      ui::Telas().Purga();
    }
  }
  TDialogo(const TDialogo&) = delete;
  TDialogo& operator=(const TDialogo&) = delete;
  TForm_email& operator*() const { return *form_; }
  TForm_email* operator->() const { return form_; }

private:
  std::unique_ptr<TForm_email> proprio_;
  TForm_email* form_ = nullptr;
};

void AbreCabecalho(db::TQuery& q, const std::string& sql, int codigo) {
  q.Close();
  try {
    q.SetSQL(sql);
    q.ParamByName("codigo").SetAsInteger(codigo);
    q.Open();
  } catch (const db::EDatabaseError& e) {
    MensagemFalha("Ocorreu um erro Anote: \r" + sql + "\r\rErro: \r" + e.Message);
    rtl::Abort();
  }
}

void AbreItens(db::TQuery& q, const std::string& sql, int codigo) {
  q.Close();
  q.SetSQL(sql);
  q.ParamByName("codigo").SetAsInteger(codigo);
  q.Open();
}

std::string Impressao() {
  return rtl::FormatDateTime("dd/mm/yyyy", DataServidor()) + " - " + HoraServidor();
}

std::string Assunto(const std::string& prefixo, const db::TQuery& p) {
  return prefixo + p.FieldByName("fantasia").AsString() + "  " +
         rtl::FormatDateTime("dd/mm/yyyy", DataServidor());
}

std::string P(const db::TQuery& p, const std::string& c) { return p.FieldByName(c).AsString(); }

// The client (or supplier) columns of a party joined as alias `c`, with suffix `s`.
std::string ColunasParte(const std::string& c, const std::string& s, bool documentoPorTipo) {
  std::string r;
  if (documentoPorTipo)
    r += "if(" + c + ".tipo = 0, " + c + ".cnpj, " + c + ".cpf) cnpj" + s + ", if(" + c + ".tipo = 0, " +
         c + ".ins_estadual, " + c + ".rg) ins_estadual" + s + ", ";
  else
    r += c + ".cnpj cnpj" + s + ", " + c + ".ins_estadual ins_estadual" + s + ", ";
  r += c + ".razao razao" + s + ", " + c + ".endereco endereco" + s + ", ci" + s + ".nome ncidade" + s +
       ", ci" + s + ".uf uf" + s + ", " + c + ".cep cep" + s + ", " + c + ".email email" + s + ", b" + s +
       ".nome nbairro" + s + ", " + c + ".fone1 fone1" + s + ", " + c + ".fax fax" + s + ", " + c +
       ".contato contato" + s;
  return r;
}

std::string JuncaoParte(const std::string& c, const std::string& s, const std::string& coluna) {
  return " left join cliente " + c + " on " + c + ".codigo = " + coluna + " left join cidade ci" + s +
         " on ci" + s + ".codigo = " + c + ".cidade left join bairro b" + s + " on b" + s +
         ".codigo = " + c + ".bairro";
}

std::string JuncaoUsuario(const std::string& coluna) {
  return " left join usuario u on u.codigo = " + coluna +
         " left join cliente cu on cu.usuario = u.codigo and cu.opcao = 'FUNCIONARIO'";
}

void Fechamento(TForm_email& f, int& l, const std::string& nome, const std::string& emailUsuario,
                const std::string& fone, const std::string& rodape) {
  f.TextOut(l, 1, kAgradecimento, fsItalico);
  f.TextOut(++l, 1, kDisposicao, fsItalico);
  l += 2;
  f.TextOut(l, 1, "Atenciosamente", fsItalico);
  l += 2;
  f.TextOut(l, 1, nome, fsItalico);
  f.TextOut(++l, 1, emailUsuario, fsItalico);
  f.TextOut(++l, 1, fone, fsItalico);
  l += 2;
  f.TextOut(l, 1, rodape);
}

void MostraEmailDocumento(TForm_email& f, bool clienteEmail) {
  if (clienteEmail) f.chamaoutlook();
  else f.ShowModal();
}

void ExigeEndereco(const std::string& email, const std::string& quem, const std::string& numero) {
  if (!rtl::Trim(email).empty()) return;
  MensagemInformacao(quem + numero + " não possui endereço de email favor cadastra um endereço para continuar");
  rtl::Abort();
}

void Pedido(int codigo, const std::string& mailCliente) {
  db::TQuery& p = Cad().parametros;
  TConsultas q;
  AbreCabecalho(q.Cab,
                "select p.codigo, p.cliente, p.numnota, p.data, p.desconto, p.frete, " +
                    ColunasParte("c", "", true) +
                    ", f.descricao dform, co.descricao dcond, u.login, u.nome nomeusuario, "
                    "cu.email emailusuario, cu.fone1 foneusua, t.nome nometransp from pedido p" +
                    JuncaoParte("c", "", "p.cliente") +
                    " left join forma_pagto f on f.codigo = p.forma_pagto"
                    " left join condicao co on co.codigo = p.condicao" +
                    JuncaoUsuario("p.realizado") +
                    " left join transportadora t on t.codigo = p.transportadora where p.codigo = :codigo",
                codigo);
  ExigeEndereco(q.S("email"), "O cliente nº ", q.S("cliente"));
  TDialogo d;
  TForm_email& f = *d;
  f.EdtPara = q.S("email");
  f.EdtAssunto = Assunto("Pedido ", p);
  f.pedido = codigo;
  f.tipopedido_orcamento = "PEDIDO";
  const std::string cod = std::to_string(codigo);
  f.TextOut(2, 1, E(P(p, "razao"), 100));
  f.TextOut(3, 1, E("PEDIDO.Nº." + cod, 50) + D("Documento:." + q.S("numnota"), 50));
  f.TextOut(4, 1, E(P(p, "endereco") + "," + P(p, "numero") + "." + P(p, "bairro"), 100));
  f.TextOut(5, 1, E("Cidade:." + P(p, "cidade") + "-" + P(p, "uf"), 50));
  f.TextOut(5, 51, D("CEP:." + P(p, "cep"), 50));
  f.TextOut(6, 1, E("Fone:." + P(p, "fone") + "..Fax:." + P(p, "fax"), 50));
  f.TextOut(6, 51, D("Data.da.emissão:." + q.S("data"), 50));
  f.TextOut(7, 1, E("e-mail: " + q.S("emailusuario"), 50));
  f.TextOut(7, 51, D("Impresso em " + Impressao(), 50));
  f.TextOut(8, 1, E("CNPJ:." + P(p, "cnpj"), 50));
  f.TextOut(8, 51, D("Usuário:." + q.S("login"), 50));
  f.TextOut(9, 1, E("Transportadora:." + q.S("nometransp"), 100));
  f.TextOut(10, 1, Sublinhado());
  f.TextOut(13, 1, E("À " + q.S("razao"), 100, " "));
  f.TextOut(14, 1, E("CNPJ/CPF:." + q.S("cnpj"), 50));
  f.TextOut(14, 51, D("Insc. Est./RG:" + q.S("ins_estadual"), 50));
  f.TextOut(15, 1, E("Endereço:." + q.S("endereco") + "..Bairro:." + q.S("nbairro"), 100, " "));
  f.TextOut(16, 1, E("Cidade:." + q.S("ncidade") + "-" + q.S("uf") + "....CEP:." + q.S("cep"), 100, " "));
  f.TextOut(17, 1, "Condição:." + q.S("dcond"));
  f.TextOut(18, 1, "Forma pgto.:." + q.S("dform"));
  f.TextOut(20, 1, "Ítens do Pedido: ");
  f.TextOut(22, 1, E("Cód", 6) + "." + E("Produto", 70) + "." + D("Qtde", 8) + "." + D("Unit", 10) +
                       "." + D("Desc", 10) + "." + D("Total", 10));

  AbreItens(q.Itens,
            "select i.tipo, i.produto, pr.nome, i.quantidade, i.valor, i.desconto, i.total "
            "from items_pedido i left join produto pr on pr.codigo = i.produto "
            "where i.pedido = :codigo order by i.tipo desc, i.data",
            codigo);
  int l = 23, qtde = 0, troca = 0;
  double valor = 0;
  for (q.Itens.First(); !q.Itens.Eof(); q.Itens.Next()) {
    auto S = [&](const char* c) { return q.Itens.FieldByName(c).AsString(); };
    auto F = [&](const char* c) { return q.Itens.FieldByName(c).AsFloat(); };
    if (S("tipo") == "S") {
      f.TextOut(l++, 1, E(S("produto"), 6) + "." + E(S("nome"), 70) + "." + D(S("quantidade"), 8) + "." +
                            D(Num(F("valor")), 10) + "." + D(Num(F("desconto")), 10) + "." +
                            D(Num(F("total")), 10));
      valor += F("total");
      qtde += q.Itens.FieldByName("quantidade").AsInteger();
    } else {
      if (troca == 0) {
        l += 2;
        f.TextOut(l, 1, E("Base de troca: ", 40, " "));
        l += 2;
      }
      f.TextOut(l++, 1, E(S("produto"), 6) + "." + E(S("nome"), 70) + "." + D(S("quantidade"), 8) + "." +
                            D("-" + Num(F("valor")), 10) + "." + D("-" + Num(F("desconto")), 10) + "." +
                            D("-" + Num(F("total")), 10));
      valor -= F("total");
      troca += q.Itens.FieldByName("quantidade").AsInteger();
    }
  }
  ++l;
  const double desconto = q.F("desconto"), frete = q.F("frete");
  f.TextOut(l, 1, E("Qtde total dos ítens: " + std::to_string(qtde), 50, " "));
  f.TextOut(++l, 1, E("Qtde base de troca: " + std::to_string(troca), 50, " "));
  f.TextOut(++l, 1, E("Valor Total do pedido: " + Num(valor), 50, " "));
  f.TextOut(++l, 1, E("Desconto: " + Num(desconto), 50, " "));
  f.TextOut(++l, 1, E("Frete: " + Num(frete), 50, " "));
  f.TextOut(++l, 1, E("Total geral: " + Num(frete + valor - desconto), 50, " "));
  l += 2;
  Fechamento(f, l, q.S("nomeusuario"), q.S("emailusuario"), P(p, "fone"),
             P(p, "razao") + "  -  " + q.S("emailusuario"));
  q.Cab.Close();
  q.Itens.Close();
  MostraEmailDocumento(f, !mailCliente.empty());
}

// Quote and purchase: the header of lines 2 to 7 and the party block of lines 10 to 13.
void CabecalhoCurto(TForm_email& f, const db::TQuery& p, const TConsultas& q, const std::string& numero,
                    const std::string& s, bool cotacao) {
  f.TextOut(2, 1, E(P(p, "razao"), 40));
  f.TextOut(2, 41, D(numero, 40));
  f.TextOut(3, 1, P(p, "endereco") + "." + P(p, "cidade") + "-" + P(p, "uf") + "." + P(p, "cep"));
  f.TextOut(4, 1, E("Fone:." + P(p, "fone") + "..Fax:." + P(p, "fax"), 40));
  if (cotacao) {
    f.TextOut(4, 41, "Data da emissão:." + q.S("data"));
    f.TextOut(5, 1, E("e-mail:." + P(p, "email"), 40));
    f.TextOut(5, 41, D("Impresso em." + Impressao(), 40));
  } else {
    f.TextOut(4, 41, D("Data.da.emissão:." + q.S("data"), 40));
    f.TextOut(5, 1, E("e-mail: " + q.S("emailusuario"), 40));
    f.TextOut(5, 41, D("Impresso em " + Impressao(), 40));
  }
  f.TextOut(6, 1, "CNPJ:." + P(p, "cnpj"));
  f.TextOut(6, 41, D("Usuário:." + q.S("login"), 40));
  f.TextOut(7, 1, Sublinhado());
  f.TextOut(10, 1, E("À " + q.S("razao" + s), 45) + "." + E("CNPJ:." + q.S("cnpj" + s), 24) + "." +
                       E("Insc.:." + q.S("ins_estadual" + s), 24));
  f.TextOut(11, 1, E("Endereço:." + q.S("endereco" + s) + "." + q.S("nbairro" + s) + "." + q.S("ncidade" + s) +
                         "-" + q.S("uf" + s) + ".CEP:." + q.S("cep" + s),
                     50));
  f.TextOut(12, 1, "Condição:." + q.S("dcond" + s));
  f.TextOut(13, 1, "Forma pgto.:." + q.S("dform" + s));
}

std::string CabecalhoItens35(const char* qtde) {
  return E("Cód", 6) + "." + E("Produto", 35) + "." + D(qtde, 8);
}

void Orcamento(int codigo, const std::string& mailCliente) {
  db::TQuery& p = Cad().parametros;
  TConsultas q;
  AbreCabecalho(q.Cab,
                "select o.codigo, o.cliente, o.data, o.desconto, o.frete, o.boleto, o.soma, " +
                    ColunasParte("c", "", false) +
                    ", f.descricao dform, co.descricao dcond, u.login, cu.email emailusuario, "
                    "cu.fone1 foneusua from orcamento o" +
                    JuncaoParte("c", "", "o.cliente") +
                    " left join forma_pagto f on f.codigo = o.forma_pagto"
                    " left join condicao co on co.codigo = o.condicao" +
                    JuncaoUsuario("o.realizado") + " where o.codigo = :codigo",
                codigo);
  ExigeEndereco(q.S("email"), "O cliente nº ", q.S("cliente"));
  TDialogo d;
  TForm_email& f = *d;
  f.EdtPara = q.S("email");
  f.EdtAssunto = Assunto("Orçamento ", p);
  f.pedido = codigo;
  f.tipopedido_orcamento = "ORCAMENTO";
  CabecalhoCurto(f, p, q, "ORÇAMENTO.Nº." + std::to_string(codigo), "", false);
  f.TextOut(15, 1, "Itens do Pedido: ");
  f.TextOut(17, 1, CabecalhoItens35("Qtde") + "." + D("Unit", 10) + "." + D("Total", 10));
  AbreItens(q.Itens,
            "select i.tipo, i.produto, pr.nome, i.quantidade, i.valor, i.desconto, i.total "
            "from items_orcamento i left join produto pr on pr.codigo = i.produto "
            "where i.orcamento = :codigo order by i.tipo desc, i.data",
            codigo);
  int l = 18, qtde = 0, troca = 0;
  for (q.Itens.First(); !q.Itens.Eof(); q.Itens.Next()) {
    auto S = [&](const char* c) { return q.Itens.FieldByName(c).AsString(); };
    auto F = [&](const char* c) { return q.Itens.FieldByName(c).AsFloat(); };
    const bool ordinario = S("tipo") == "S";
    if (!ordinario && troca == 0) {
      l += 2;
      f.TextOut(l, 1, E("Base de troca: ", 40, " "));
      l += 2;
    }
    const std::string menos = ordinario ? "" : "-";
    f.TextOut(l++, 1, E(S("produto"), 6) + "." + E(S("nome"), 35) + "." + D(S("quantidade"), 8) + "." +
                          D(menos + Num(F("valor") - F("desconto")), 10) + "." + D(menos + Num(F("total")), 10));
    (ordinario ? qtde : troca) += q.Itens.FieldByName("quantidade").AsInteger();
  }
  ++l;
  f.TextOut(l, 1, E("Qtde total: " + std::to_string(qtde), 50, " "));
  f.TextOut(++l, 1, E("Qtde base de troca: " + std::to_string(troca), 50, " "));
  l += 2;
  f.TextOut(l, 1, E("Desconto: " + Num(q.F("desconto")), 50, " "));
  f.TextOut(++l, 1, E("Frete: " + Num(q.F("frete")), 50, " "));
  f.TextOut(++l, 1, E("Boleto: " + Num(q.F("boleto")), 50, " "));
  f.TextOut(++l, 1, E("Valor Total: " + Num(q.F("soma")), 50, " "));
  l += 4;
  Fechamento(f, l, q.S("login"), q.S("emailusuario"), P(p, "fone"),
             P(p, "razao") + "  -  " + q.S("emailusuario"));
  q.Cab.Close();
  q.Itens.Close();
  MostraEmailDocumento(f, !mailCliente.empty());
}

void Compra(int codigo) {
  db::TQuery& p = Cad().parametros;
  TConsultas q;
  AbreCabecalho(q.Cab,
                "select o.codigo, o.cliente, o.fornecedor, o.data, " + ColunasParte("c", "", false) +
                    ", f.descricao dform, co.descricao dcond, u.login, cu.email emailusuario, "
                    "cu.fone1 foneusua from compra o" +
                    JuncaoParte("c", "", "o.cliente") +
                    " left join forma_pagto f on f.codigo = o.forma_pagto"
                    " left join condicao co on co.codigo = o.condicao" +
                    JuncaoUsuario("o.realizado") + " where o.codigo = :codigo",
                codigo);
  ExigeEndereco(q.S("email"), "O Fornecedor nº ", q.S("fornecedor"));
  TDialogo d;
  TForm_email& f = *d;
  f.EdtPara = q.S("email");
  f.EdtAssunto = Assunto("Pedido ", p);
  CabecalhoCurto(f, p, q, "PEDIDO.Nº." + std::to_string(codigo), "", false);
  f.TextOut(15, 1, "Items da Compra: ");
  f.TextOut(17, 1, CabecalhoItens35("Qtde") + "." + D("Unit", 10) + "." + D("Total", 10));
  AbreItens(q.Itens,
            "select i.produto, pr.nome, i.quantidade, i.valor, i.total from items_compra i "
            "left join produto pr on pr.codigo = i.produto where i.compra = :codigo order by i.codigo",
            codigo);
  int l = 18, qtde = 0;
  double valor = 0;
  for (q.Itens.First(); !q.Itens.Eof(); q.Itens.Next()) {
    auto S = [&](const char* c) { return q.Itens.FieldByName(c).AsString(); };
    auto F = [&](const char* c) { return q.Itens.FieldByName(c).AsFloat(); };
    f.TextOut(l++, 1, E(S("produto"), 6) + "." + E(S("nome"), 35) + "." + D(S("quantidade"), 8) + "." +
                          D(Num(F("valor")), 10) + "." + D(Num(F("total")), 10));
    valor += F("total");
    qtde += q.Itens.FieldByName("quantidade").AsInteger();
  }
  ++l;
  f.TextOut(l, 1, "Qtde total dos itens: " + std::to_string(qtde));
  f.TextOut(++l, 1, "Valor Total da compra: " + Num(valor));
  l += 2;
  Fechamento(f, l, q.S("login"), q.S("emailusuario"), P(p, "fone"),
             P(p, "razao") + "  -  " + q.S("emailusuario"));
  q.Cab.Close();
  q.Itens.Close();
  f.ShowModal();
}

void OrcamentoCompra(int codigo) {
  db::TQuery& p = Cad().parametros;
  TConsultas q;
  std::string colunas, juncoes;
  for (int i = 1; i <= 4; ++i) {
    const std::string s = std::to_string(i), c = "c" + s;
    colunas += ", o.forne" + s + ", " + c + ".razao razao" + s + ", " + c + ".cnpj cnpj" + s + ", " + c +
               ".ins_estadual ins_estadual" + s + ", " + c + ".endereco endereco" + s + ", ci" + s +
               ".nome ncidade" + s + ", ci" + s + ".uf uf" + s + ", " + c + ".cep cep" + s + ", " + c +
               ".email email" + s + ", b" + s + ".nome nbairro" + s + ", f" + s + ".descricao dform" + s +
               ", co" + s + ".descricao dcond" + s;
    juncoes += JuncaoParte(c, s, "o.forne" + s) + " left join forma_pagto f" + s + " on f" + s +
               ".codigo = o.forma_pagto" + s + " left join condicao co" + s + " on co" + s +
               ".codigo = o.condicao" + s;
  }
  AbreCabecalho(q.Cab,
                "select o.codigo, o.data, u.login, cu.email emailusuario, cu.fone1 foneusua" + colunas +
                    " from orcamento_compra o" + juncoes + JuncaoUsuario("o.realizado") +
                    " where o.codigo = :codigo",
                codigo);
  AbreItens(q.Itens,
            "select i.produto, pr.nome, i.quantidade from items_orcamento_compra i "
            "left join produto pr on pr.codigo = i.produto where i.orcamento = :codigo order by i.codigo",
            codigo);
  for (int i = 1; i <= 4; ++i) {
    const std::string s = std::to_string(i);
    if (q.Cab.FieldByName("forne" + s).AsInteger() <= 0) continue;
    TDialogo d;
    TForm_email& f = *d;
    f.EdtPara = q.S("email" + s);
    f.EdtAssunto = Assunto("Orçamento ", p);
    CabecalhoCurto(f, p, q, "ORÇAMENTO.Nº" + std::to_string(codigo), s, true);
    f.TextOut(15, 1, "Items do Orçamento:.");
    f.TextOut(17, 1, CabecalhoItens35("Qtde."));
    int l = 18;
    for (q.Itens.First(); !q.Itens.Eof(); q.Itens.Next()) {
      auto S = [&](const char* c) { return q.Itens.FieldByName(c).AsString(); };
      f.TextOut(l++, 1, E(S("produto"), 6) + "." + E(S("nome"), 35) + "." + D(S("quantidade"), 8));
    }
    l += 2;
    f.TextOut(l, 1, "Atenciosamente", fsItalico);
    l += 2;
    f.TextOut(l, 1, q.S("login"), fsItalico);
    f.TextOut(++l, 1, q.S("emailusuario"), fsItalico);
    f.TextOut(++l, 1, q.S("foneusua"), fsItalico);
    l += 2;
    f.TextOut(l, 1, P(p, "razao") + "  -  " + P(p, "email"));
    f.ShowModal();
  }
}

// Service order and contact message: the company block from `inicio` and the closing.
void PaginaSimples(TForm_email& f, const db::TQuery& p, int inicio) {
  int l = inicio;
  f.TextOut(l, 1, E(P(p, "razao"), 50));
  f.TextOut(++l, 1, P(p, "endereco") + "." + P(p, "cidade") + "-" + P(p, "uf") + "." + P(p, "cep"));
  f.TextOut(++l, 1, E("Fone:." + P(p, "fone") + "..Fax:." + P(p, "fax"), 50));
  f.TextOut(++l, 1, E("e-mail: " + P(p, "email"), 50));
  f.TextOut(++l, 1, "CNPJ:." + P(p, "cnpj"));
  f.TextOut(++l, 1, Sublinhado());
  l += 3;
  Fechamento(f, l, Cad()._nomeusuario, P(p, "email"), P(p, "fone"), P(p, "razao") + "  -  " + P(p, "email"));
}

void OrdemServico(int codigo) {
  db::TQuery& p = Cad().parametros;
  TConsultas q;
  AbreCabecalho(q.Cab,
                "select o.codigo, o.cliente, c.razao, c.cnpj, c.ins_estadual, c.endereco, c.email "
                "from ordem_servico o left join cliente c on c.codigo = o.cliente where o.codigo = :codigo",
                codigo);
  if (rtl::Trim(q.S("email")).empty()) return;
  TDialogo d;
  TForm_email& f = *d;
  f.EdtPara = q.S("email");
  f.EdtAssunto = Assunto("Pedido ", p);
  PaginaSimples(f, p, 2);
  q.Cab.Close();
  f.ShowModal();
}

void Contato(const std::string& endereco) {
  db::TQuery& p = Cad().parametros;
  TDialogo d;
  TForm_email& f = *d;
  f.EdtPara = endereco;
  f.EdtAssunto = Assunto("Email contato ", p);
  PaginaSimples(f, p, 1);
  f.ShowModal();
}

}  // namespace

void EnviaEmailDocumento(const TDocumentoEmail& documento) {
  if (documento.Codigo.empty()) {
    EnviaEmailDireto(documento.Direto);
    return;
  }
  if (!Cad().parametros.Active()) Cad().parametros.Open();
  const std::string& tipo = documento.Tipo;
  if (tipo != "PEDIDO" && tipo != "ORCAMENTO" && tipo != "ORCAMENTOCOMPRA" && tipo != "COMPRA" &&
      tipo != "ORDEM SERVICO") {
    Contato(tipo);
    return;
  }
  int codigo = 0;
  if (!rtl::TryStrToInt(rtl::Trim(documento.Codigo), codigo))
    throw rtl::Exception("Código de documento inválido: " + documento.Codigo);
  if (tipo == "PEDIDO") Pedido(codigo, documento.MailCliente);
  else if (tipo == "ORCAMENTO") Orcamento(codigo, documento.MailCliente);
  else if (tipo == "ORCAMENTOCOMPRA") OrcamentoCompra(codigo);
  else if (tipo == "COMPRA") Compra(codigo);
  else OrdemServico(codigo);
}

}  // namespace common
