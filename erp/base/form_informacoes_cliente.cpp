#include "erp/base/form_informacoes_cliente.h"

#include "common/atividade.h"
#include "common/dados.h"
#include "erp/base/tela_por_nome.h"
#include "platform/db/query.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/numbers.h"

namespace erp {

namespace {

constexpr const char* kSqlCliente =
    "select c.razao, c.fantasia, c.tipo, c.cnpj, c.cpf, c.ins_estadual, c.rg, c.consum_final,"
    " c.contato, c.email, c.fone2, c.fone1, c.fax, fp.descricao as forma_pagto,"
    " co.descricao as condicao, tp.descricao as tabela_preco, c.geranota, c.representante,"
    " c.login_internet, c.tela_entrega, c.tipo_calculo, c.envia_foto, c.obriga_doc_entrega,"
    " c.define_entregador, c.utilizacoleta, c.adminternet, c.ultiliza_credito, c.mostra_totais,"
    " c.utiliza_roterizacao, c.cep, c.endereco, c.numero, c.complemento, b.nome as bairro,"
    " ci.nome as cidade, ci.uf, ci.sigla as ibge, p.cod_pais, c.cep_e, c.endereco_e,"
    " c.numero_e, c.complemento_e, be.nome as bairro_e, ce.nome as cidade_e, ce.uf as uf_e,"
    " c.observacao, o.obs, c.desconto as limite, c.pagina, c.aceite_contrato, c.concorda"
    " from cliente c"
    " left join bairro b on b.codigo = c.bairro left join cidade ci on ci.codigo = c.cidade"
    " left join bairro be on be.codigo = c.bairro_e left join cidade ce on ce.codigo = c.cidade_e"
    " left join pais p on p.codigo = c.pais left join obs_cliente o on o.cliente = c.codigo"
    " left join forma_pagto fp on fp.codigo = c.forma_pagto"
    " left join condicao co on co.codigo = c.condicao"
    " left join tabela_preco tp on tp.codigo = c.tabela_preco"
    " where c.codigo = :codigo";

std::string SimNao(const std::string& v) { return v == "S" ? "Sim" : "Nao"; }

}  // namespace

std::string ValorInformacoes(double valor) {
  std::string s = rtl::FormatFloat("#,##0.00", valor);
  // Cut to 10 as the tree's columns would want, a million loses its cents or more: keep it.
  if (s.size() < 10) s.insert(0, 10 - s.size(), ' ');
  return s;
}

Tform_informacoescliente::Tform_informacoescliente() {
  Caption = "Informações Detalhadas ";
  Name = "form_informacoescliente";
}

void Tform_informacoescliente::FormShow() {
  tvDados.clear();
  db::TQuery q(&common::Cad().erp);
  q.SetSQL(kSqlCliente);
  q.ParamByName("codigo").SetAsInteger(Tag);
  q.Open();
  const bool ha = !q.IsEmpty();
  auto v = [&](const char* campo) { return ha ? q.FieldByName(campo).AsString() : std::string(); };
  auto sn = [&](const char* campo) { return ha ? SimNao(v(campo)) : std::string(); };
  const bool juridica = q.FieldByName("tipo").AsInteger() == 0;
  std::string consumidor;
  if (ha) consumidor = v("consum_final") == "S" ? "Sim" : v("consum_final") == "N" ? "Nao" : "Não informado";
  auto cidade = [&](const char* nome, const char* uf) {
    return v(nome).empty() && v(uf).empty() ? std::string() : v(nome) + "-" + v(uf);
  };

  tvDados.push_back({"DADOS CADASTRAIS",
                     {{"IDENTIFICAÇÃO",
                       {{"Razão: " + v("razao")},
                        {"Fantasia: " + v("fantasia")},
                        {"Tipo: " + (ha ? std::string(juridica ? "Jurídica" : "Física") : "")},
                        {"CNPJ/CPF: " + v(juridica ? "cnpj" : "cpf")},
                        {"IE/RG: " + v(juridica ? "ins_estadual" : "rg")},
                        {"Consumidor: " + consumidor}}},
                      {"CONTATO",
                       {{"Nome: " + v("contato")},
                        {"Email: " + v("email")},
                        {"Fone Celular: " + v("fone2")},
                        {"Fone Comercial: " + v("fone1")},
                        {"Fone Residencial: " + v("fax")}}},
                      {"CONTÁBIL",
                       {{"Forma de Pagamento: " + v("forma_pagto")},
                        {"Condição de Pagamento: " + v("condicao")},
                        {"Tabela de Preço: " + v("tabela_preco")}}},
                      {"CONFIGURAÇÕES",
                       {{"Gera Nota: " + sn("geranota")},
                        {"Representante: " + sn("representante")},
                        {"Login Internet: " + v("login_internet")},
                        {"Tela Entrega: " + v("tela_entrega")},
                        {"Tipo de Cálculo: " + v("tipo_calculo")},
                        {"Envia Foto: " + sn("envia_foto")},
                        {"Obriga Preenchimento Documentos: " + sn("obriga_doc_entrega")},
                        {"Seleciona Entregador: " + sn("define_entregador")},
                        {"Utiliza Coleta: " + sn("utilizacoleta")},
                        {"Administrador Site: " + sn("adminternet")},
                        {"Utiliza Compra de Crédito: " + sn("ultiliza_credito")},
                        {"Mostra Totais no Painel: " + sn("mostra_totais")},
                        {"Utiliza Roterização: " + sn("utiliza_roterizacao")}}}}});
  tvDados.push_back({"ENDEREÇOS",
                     {{"PRINCIPAL",
                       {{"CEP: " + v("cep")},
                        {"Logradouro: " + v("endereco")},
                        {"Número: " + v("numero")},
                        {"Complemento: " + v("complemento")},
                        {"Bairro: " + v("bairro")},
                        {"Cidade: " + cidade("cidade", "uf")},
                        {"IBGE: " + v("ibge")},
                        {"Código País: " + v("cod_pais")}}},
                      {"ENTREGA",
                       {{"CEP: " + v("cep_e")},
                        {"Logradouro: " + v("endereco_e")},
                        {"Número: " + v("numero_e")},
                        {"Complemento: " + v("complemento_e")},
                        {"Bairro: " + v("bairro_e")},
                        {"Cidade: " + cidade("cidade_e", "uf_e")}}}}});
  tvDados.push_back({"OBSERVAÇÕES",
                     {{"OBSERVAÇÃO", {{v("observacao")}}}, {"DADOS COMPLEMENTARES", {{v("obs")}}}}});
  const double limite = ha ? q.FieldByName("limite").AsFloat() : 0;
  q.Close();

  const common::TCad& cad = common::Cad();
  if (common::VerificaDireito("PODE VISUALIZAR CONTA A RECEBER", cad._usuario, cad._perfil, true)) {
    db::TQuery r(&common::Cad().erp);
    r.SetSQL("select data, vencimento, parcela, valor, tipo, movimento from ct_receber"
             " where cliente = :cliente and status = 'A'");
    r.ParamByName("cliente").SetAsInteger(Tag);
    r.Open();
    TNoArvore contas{"CONTAS A RECEBER", {}};
    for (r.First(); !r.Eof(); r.Next()) {
      auto data = [&](const char* campo) {
        return r.FieldByName(campo).IsNull() ? std::string()
                                             : rtl::FormatDateTime("dd/mm/yyyy", r.FieldByName(campo).AsDateTime());
      };
      contas.filhos.push_back(
          {r.FieldByName("tipo").AsString() + " " + r.FieldByName("movimento").AsString(),
           {{"Parcela: " + r.FieldByName("parcela").AsString(),
             {{"Data: " + data("data")},
              {"Vencimento: " + data("vencimento")},
              {"Valor: " + rtl::FormatFloat("#,##0.00", r.FieldByName("valor").AsFloat())}}}}});
    }
    tvDados.push_back(std::move(contas));
  }

  db::TQuery s(&common::Cad().erp);
  s.SetSQL("select coalesce(sum(valor), 0) as valor_utilizado from ct_receber"
           " where cliente = :cliente and status = 'A'");
  s.ParamByName("cliente").SetAsInteger(Tag);
  s.Open();
  const double utilizado = s.FieldByName("valor_utilizado").AsFloat();
  tvDados.push_back({"RESTRIÇÕES",
                     {{"LIMITE DE CRÉDITO",
                       {{"Limite Liberado.....: " + ValorInformacoes(limite)},
                        {"Total Utilizado.....: " + ValorInformacoes(utilizado)},
                        {std::string(41, '.')},
                        {"Total Disponível....: " + ValorInformacoes(limite - utilizado)}}}}});
}

int Tform_informacoescliente::ShowModal() {
  FormShow();
  if (OnExibe) return OnExibe(*this);
  return OnShowModal ? OnShowModal(*this) : 0;
}

void Tform_informacoescliente::Mostra(int cliente) {
  UsaTela("Tform_informacoescliente", "Informações do cliente", [cliente](ui::TTela& t) {
    t.Tag = cliente;
    return t.ShowModal();
  });
}

}  // namespace erp
