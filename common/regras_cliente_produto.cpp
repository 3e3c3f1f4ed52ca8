#include "common/regras_cliente_produto.h"

#include <vector>

#include "common/dados.h"
#include "common/dialogos.h"
#include "common/texto.h"
#include "platform/db/query.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"
#include "platform/ui/controls.h"

namespace common {

std::function<void(int cliente)> JanelaInformacoesCliente;

namespace {

// A field of the current company's parametros, opened when closed.
std::string Parametro(const char* campo) {
  TCad& cad = Cad();
  if (!cad.parametros.Active()) cad.parametros.Open();
  return cad.parametros.FieldByName(campo).AsString();
}

bool Vazio(const std::string& valor) {
  const std::string s = RemoveSeparadores(valor);
  return s.empty() || s == "0";
}

// The non-empty c1 of every campo_obrigatorio row whose tabela is `tabela`.
std::vector<std::string> CamposObrigatorios(const std::string& tabela) {
  db::TQuery q(&Cad().erp);
  q.SetSQL("select c1 from campo_obrigatorio where tabela = :tabela order by codigo");
  q.ParamByName("tabela").SetAsString(tabela);
  q.Open();
  std::vector<std::string> r;
  for (q.First(); !q.Eof(); q.Next())
    if (const std::string c = rtl::Trim(q.Fields(0).AsString()); !c.empty()) r.push_back(c);
  return r;
}

bool MostraFaltando(const std::string& lista) {
  if (lista.empty()) return false;
  MensagemInformacao("Os campos: " + lista + " são de preenchimento obrigatório!");
  return true;
}

bool Estrangeiro(const db::TDataSet& registro) {
  const db::TField* pais = registro.FindField("pais");
  if (!pais || pais->IsNull()) return false;
  db::TQuery q(&Cad().erp);
  q.SetSQL("select cod_pais from pais where codigo = :codigo");
  q.ParamByName("codigo").SetAsLargeInt(pais->AsLargeInt());
  q.Open();
  return !q.IsEmpty() && rtl::Trim(q.Fields(0).AsString()) != "1058";
}

bool TemDigitos(const db::TField* f) { return f && !rtl::Trim(SoNumeros(f->AsString())).empty(); }

// The other cliente rows that hold the record's CNPJ (or CPF); none when it has neither.
bool DocumentoRepetido(const db::TDataSet& registro, const std::string& filtro,
                       const std::string& opcao, bool comFantasia) {
  const db::TField* cnpj = registro.FindField("cnpj");
  const db::TField* cpf = registro.FindField("cpf");
  std::string coluna, numero;
  if (TemDigitos(cnpj)) {
    coluna = "cnpj";
    numero = cnpj->AsString();
  } else if (TemDigitos(cpf)) {
    coluna = "cpf";
    numero = cpf->AsString();
  } else {
    return false;
  }
  const bool editando = registro.State() == db::dsEdit;
  const bool unico = Parametro("cadastrounico") == "N";
  db::TQuery q(&Cad().erp);
  q.SetSQL("select codigo, razao, fantasia from cliente where " + coluna + " = :numero" + filtro +
           (editando ? " and codigo <> :codigo" : "") + (unico ? " and opcao = :opcao" : "") +
           " order by codigo");
  q.ParamByName("numero").SetAsString(numero);
  if (editando) q.ParamByName("codigo").SetAsLargeInt(registro.FieldByName("codigo").AsLargeInt());
  if (unico) q.ParamByName("opcao").SetAsString(opcao);
  q.Open();
  if (q.IsEmpty()) return false;
  std::string texto = "O CNPJ/CPF já se encontra cadastrado para : \r";
  for (q.First(); !q.Eof(); q.Next())
    texto += q.FieldByName("codigo").AsString() + " - " + q.FieldByName("razao").AsString() +
             (comFantasia ? " - " + q.FieldByName("fantasia").AsString() : "") + "\r";
  MensagemInformacao(texto);
  return true;
}

}  // namespace

bool VerificaDadosNFeCliente(int cliente) {
  db::TQuery q(&Cad().erp);
  q.SetSQL(
      "select c.endereco, c.cep, c.numero, c.bairro, c.cidade, c.tipo, c.cnpj, c.cpf,\n"
      "ci.uf, ci.sigla\n"
      "from cliente c left join cidade ci on ci.codigo = c.cidade\n"
      "where c.codigo = :cliente");
  q.ParamByName("cliente").SetAsInteger(cliente);
  q.Open();
  auto texto = [&](const char* campo) { return rtl::Trim(q.FieldByName(campo).AsString()); };
  const std::string fim = " não está preenchido verifique seu cadatro para continuar!\r\r";
  std::string faltas;
  if (texto("endereco").empty()) faltas += "O endereço do cliente" + fim;
  if (texto("cep").empty()) faltas += "O cep do cliente" + fim;
  if (texto("numero").empty()) faltas += "O número do cliente" + fim;
  if (q.FieldByName("bairro").AsInteger() == 0) faltas += "O bairro do cliente" + fim;
  if (q.FieldByName("cidade").AsInteger() == 0) faltas += "A cidade do cliente" + fim;
  if (texto("uf").empty()) faltas += "A UF da cidade do cliente" + fim;
  if (texto("sigla").empty()) faltas += "O código IBGE da cidade do cliente" + fim;
  if (texto("tipo") == "0") {
    if (!ValidaCNPJ(SoNumeros(texto("cnpj"))))
      faltas += "O cnpj do cliente não está preenchido ou não é valido! Verifique seu cadatro!\r\r";
  } else if (!ValidaCPF(SoNumeros(texto("cpf")))) {
    faltas += "O cpf do cliente não está preenchido ou não é valido! Verifique seu cadatro!\r\r";
  }
  if (faltas.empty()) return true;
  MensagemInformacao("Atenção: \r\r" + faltas);
  return false;
}

bool VerificaTelefoneCliente(const std::string& codigo, const std::string& fone1,
                             const std::string& fone2, const std::string& fax) {
  std::vector<std::pair<const char*, std::string>> numeros;
  if (!fone1.empty()) numeros.push_back({"fone1", fone1});
  if (!fone2.empty()) numeros.push_back({"fone2", fone2});
  if (!fax.empty()) numeros.push_back({"fax", fax});
  if (numeros.empty()) return false;

  std::string comparacao;
  for (const auto& [coluna, numero] : numeros)
    comparacao += std::string(comparacao.empty() ? "" : " or ") + coluna + " = :" + coluna;
  const bool exclui = !codigo.empty() && codigo != "0";
  const bool unico = Parametro("cadastrounico") == "N";
  db::TQuery q(&Cad().erp);
  q.SetSQL("select codigo, razao from cliente where ativo = 'S' and (" + comparacao + ")" +
           (exclui ? " and codigo <> :codigo" : "") + (unico ? " and opcao = 'CLIENTE'" : "") +
           " order by codigo limit 1");
  for (const auto& [coluna, numero] : numeros) q.ParamByName(coluna).SetAsString(numero);
  if (exclui) q.ParamByName("codigo").SetAsString(codigo);
  q.Open();
  if (q.IsEmpty()) return false;
  MensagemInformacao("O Telefone já se encontra cadastrado para : " +
                     q.FieldByName("codigo").AsString() + " " + q.FieldByName("razao").AsString());
  return true;
}

void MostraRestricaoCliente(int cliente) {
  if (Parametro("controlarestricoes") != "1") return;
  db::TQuery q(&Cad().erp);
  q.SetSQL(
      "select descricao from cliente_restricao where cliente = :cliente and status = 0\n"
      "order by codigo limit 1");
  q.ParamByName("cliente").SetAsInteger(cliente);
  q.Open();
  if (q.IsEmpty()) return;
  CaixaMensagem(q.FieldByName("descricao").AsString(),
                "AVISO DO SISTEMA PARA O CLIENTE: " + std::to_string(cliente), ui::mtWarning);
}

void MostraInformacoesCliente(const std::string& cliente) {
  const std::string c = rtl::Trim(cliente);
  if (c.empty() || c == "0") return;
  int codigo = 0;
  if (!rtl::TryStrToInt(c, codigo)) throw rtl::Exception("Cliente inválido: " + cliente);
  if (!JanelaInformacoesCliente) throw rtl::Exception("Informações do cliente não disponível");
  JanelaInformacoesCliente(codigo);
}

bool VerificaCamposObrigatorios(const std::string& tabela, const db::TDataSet& registro) {
  const bool pessoa = tabela == "CLIENTE" || tabela == "FORNECEDOR";
  std::string faltando;
  try {
    for (const std::string& campo : CamposObrigatorios(rtl::LowerCase(tabela))) {
      const std::string c1 = rtl::UpperCase(campo);
      const db::TField* f = registro.FindField(c1);
      if (!f) continue;
      bool falta = false;
      if (!pessoa) {
        if (tabela == "COMPRA" && c1 == "CONDICAO") {
          const db::TField* importada = registro.FindField("nota_importada");
          falta = (!importada || importada->AsInteger() < 1) && Vazio(f->AsString());
        } else {
          falta = Vazio(f->AsString());
        }
      } else if (c1 == "CNPJ" || c1 == "CPF") {
        const db::TField* opcao = registro.FindField("opcao");
        const db::TField* tipo = registro.FindField("tipo");
        const bool cadastro =
            opcao && (opcao->AsString() == "CLIENTE" || opcao->AsString() == "FORNECEDOR");
        const std::string t = tipo ? tipo->AsString() : "";
        if (cadastro && ((c1 == "CNPJ" && t == "0") || (c1 == "CPF" && t == "1")))
          falta = RemoveSeparadores(f->AsString()).empty() && !Estrangeiro(registro);
      } else {
        falta = Vazio(f->AsString());
      }
      if (falta) faltando += " - " + f->FieldName();
    }
  } catch (const rtl::EAbort&) {
    throw;
  } catch (const rtl::Exception&) {
    // A field that cannot be read ends the walk; what was found is still reported.
  }
  return MostraFaltando(faltando);
}

bool VerificaCamposProduto(const std::string& tabela, const TControlesTela& tela) {
  std::string faltando;
  for (const std::string& nome : CamposObrigatorios(tabela)) {
    const std::optional<TControleTela> c = tela(nome);
    if (!c) continue;
    const bool falta = (c->Tipo == TControleTela::tcEdit && c->Texto.empty()) ||
                       (c->Tipo == TControleTela::tcMoeda && c->Valor == 0) ||
                       (c->Tipo == TControleTela::tcCombo && c->ItemIndex < 0);
    if (falta) faltando += " - " + nome;
  }
  return MostraFaltando(faltando);
}

bool VerificaClienteAtivo(int cliente) {
  if (Parametro("exige_dado_cliente") == "N") return false;
  db::TQuery q(&Cad().erp);
  q.SetSQL(
      "select ativo, tipo, endereco, case when tipo = 0 then cnpj else cpf end as cnpj,\n"
      "nascimento, email, fone1 from cliente where codigo = :cliente");
  q.ParamByName("cliente").SetAsInteger(cliente);
  q.Open();
  const std::string tipo = q.FieldByName("tipo").AsString();
  std::string lista;
  if (tipo == "0" || tipo == "1") {
    for (const char* campo : {"endereco", "cnpj", "nascimento", "email", "fone1"}) {
      const std::string v = rtl::Trim(q.FieldByName(campo).AsString());
      if (tipo == "0" && std::string(campo) == "nascimento") continue;
      if (v.empty() || (tipo == "0" && v == "00.000.000/0000-00"))
        lista += std::string(campo) + ", ";
    }
  }
  bool para = false;
  if (!lista.empty()) {
    MensagemInformacao("Os campos " + lista +
                       " do cliente estào incompletos! Favor verificar o seu cadastro!");
    para = true;
  }
  if (q.FieldByName("ativo").AsString() == "N") {
    MensagemInformacao(
        "O cliente está inativo! Favor selecionar outro cliente ou entre em contato com seu "
        "supervisor!");
    para = true;
  }
  return para;
}

bool VerificaCNPJCadastrado(const db::TDataSet& registro, const std::string& opcao,
                            bool apenasAtivos) {
  return DocumentoRepetido(registro, apenasAtivos ? " and ativo = 'S'" : "", opcao, true);
}

bool VerificaDocumentoCliente(const db::TDataSet& registro) {
  return DocumentoRepetido(registro, " and coalesce(ativo, '') <> 'N'", "FORNECEDOR", false);
}

bool VerificaCodigoProduto(ui::TEdit& codigoFabrica) {
  const std::string codigo = rtl::Trim(codigoFabrica.Text());
  if (codigo.empty()) return false;
  db::TQuery q(&Cad().erp);
  q.SetSQL(
      "select codigo, nome from produto where cod_fabrica = :codigo\n"
      "and coalesce(ativo, '') <> 'N' order by codigo limit 1");
  q.ParamByName("codigo").SetAsString(codigo);
  q.Open();
  if (q.IsEmpty()) return false;
  MensagemInformacao("O Código referente ao produto já está cadastrado para o produto: " +
                     q.FieldByName("codigo").AsString() + " " + q.FieldByName("nome").AsString());
  codigoFabrica.SetText("");
  return true;
}

bool VencimentoCliente(const std::string& cliente, rtl::TDateTime& vencimento,
                       rtl::TDateTime hoje) {
  db::TQuery q(&Cad().erp);
  q.SetSQL(
      "select inicial, `final`, dia from venc_cliente where cliente = :cliente order by codigo");
  q.ParamByName("cliente").SetAsString(rtl::Trim(cliente));
  q.Open();
  if (q.IsEmpty()) {
    vencimento = rtl::DateOf(hoje);
    return false;
  }
  const int dia = rtl::DayOf(hoje);
  for (q.First(); !q.Eof(); q.Next()) {
    const int inicial = q.FieldByName("inicial").AsInteger();
    const int final = q.FieldByName("final").AsInteger();
    if (dia < inicial || dia > final) continue;
    const int vence = q.FieldByName("dia").AsInteger();
    int ano = 0, mes = 0, d = 0;
    rtl::DecodeDate(vence > final ? hoje : rtl::IncDay(hoje, 30), ano, mes, d);
    rtl::TDateTime data = 0;
    if (!rtl::TryEncodeDate(ano, mes, vence, data)) return false;
    vencimento = data;
    return true;
  }
  vencimento = 0;
  return false;
}

}  // namespace common
