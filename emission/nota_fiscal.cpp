#include "emission/nota_fiscal.h"

#include <cctype>
#include <memory>

#include "common/atividade.h"
#include "common/clonagem.h"
#include "common/dados.h"
#include "common/dialogos.h"
#include "common/parametrizacao.h"
#include "common/valores.h"
#include "emission/nota_fiscal_internal.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace emission {

namespace detail {

TTipoMovimento TipoMovimento(const std::string& texto) {
  struct TNome {
    const char* texto;
    TTipoMovimento tipo;
  };
  static constexpr TNome kNomes[] = {
      {"PEDIDO", TTipoMovimento::Pedido},
      {"COMPRA", TTipoMovimento::Compra},
      {"ORDEM SERVICO", TTipoMovimento::OrdemServico},
      {"CT_RECEBER", TTipoMovimento::CtReceber},
      {"ITEMS_ATENDIMENTO", TTipoMovimento::ItensAtendimento},
      {"PROD MATERIA", TTipoMovimento::ProdMateria},
      {"PROD ACABADO", TTipoMovimento::ProdAcabado},
      {"VENDA EQUIPAMENTO", TTipoMovimento::VendaEquipamento},
      {"TRANSFERENCIA", TTipoMovimento::Transferencia},
  };
  for (const TNome& n : kNomes)
    if (texto == n.texto) return n.tipo;
  return TTipoMovimento::Desconhecido;
}

const std::string& ListaCodigos(const std::string& codigos) {
  bool digito = false;  // the current code has a digit
  for (const char c : codigos) {
    if (std::isdigit(static_cast<unsigned char>(c))) {
      digito = true;
    } else if (c == ',' && digito) {
      digito = false;
    } else {
      digito = false;
      break;
    }
  }
  if (!digito) throw ENotaFiscal("Lista de códigos inválida: " + codigos);
  return codigos;
}

void CopiaCampo(const db::TField& de, db::TField& para) { common::CopiaCampo(de, para); }

double R(double valor) { return common::ArredondaValor(-2, valor); }

TParametrosEmpresa LeParametrosEmpresa() {
  db::TQuery& q = common::Cad().parametros;
  if (!q.Active()) q.Open();
  const auto i = [&q](const char* nome) { return q.FieldByName(nome).AsInteger(); };
  const auto f = [&q](const char* nome) { return q.FieldByName(nome).AsFloat(); };
  const auto s = [&q](const char* nome) { return q.FieldByName(nome).AsString(); };
  TParametrosEmpresa p;
  p.condicao = i("condicao");
  p.clienteterminal = i("clienteterminal");
  p.tabelapadrao = i("tabelapadrao");
  p.tipopedido = i("tipopedido");
  p.tipoempresa = i("tipoempresa");
  p.boleto = i("boleto");
  p.duplicata = i("duplicata");
  p.dinheiro = i("dinheiro");
  p.cartao_avista = i("cartao_avista");
  p.regimetributacaoservico = i("regimetributacaoservico");
  p.produto_servico = i("produto_servico");
  p.codigovendadadosadicionais = i("codigovendadadosadicionais");
  p.atualizavalorprodutosincronismo = i("atualizavalorprodutosincronismo");
  p.percaproveitaicms = f("percaproveitaicms");
  p.icms = f("icms");
  p.issqn = f("issqn");
  p.utilizapesoliquidoproduto = s("utilizapesoliquidoproduto");
  p.controlavendaterceiro = s("controlavendaterceiro");
  p.controlaserie = s("controlaserie");
  p.cnpj = s("cnpj");
  p.uf = s("uf");
  p.adicionamsgnota = s("adicionamsgnota");
  p.cidcod = s("cidcod");
  return p;
}

std::string MensagemPadrao(db::TConnection& conexao, double percentual, double total,
                           bool substitui) {
  db::TQuery q(&conexao);
  q.SetSQL("select msg_nota from mensagens order by codigo limit 1");
  q.Open();
  std::string texto = q.FieldByName("msg_nota").AsString();
  if (!substitui) return texto;
  texto = rtl::StringReplace(texto, "%ICMS", rtl::FormatFloat("#,##0.00", percentual) + "%",
                             rtl::rfReplaceAll);
  return rtl::StringReplace(texto, "R$VALOR",
                            "R$" + rtl::FormatFloat("#,##0.00", percentual * total / 100),
                            rtl::rfReplaceAll);
}

int PrimeiroInteiro(db::TQuery& q) {
  q.Open();
  const int v = q.IsEmpty() ? 0 : q.Fields(0).AsInteger();
  q.Close();
  return v;
}

}  // namespace detail

bool SomaICMSNaNota(const std::string& situa_tribut, int tipoempresa) {
  if (tipoempresa != 0) return true;
  for (const char* s : {"10", "60", "70", "201", "202", "203", "500"})
    if (situa_tribut == s) return false;
  return true;
}

TNotaFiscal::TNotaFiscal(int movimento_, int servidor_, const std::string& cpfcnpj,
                         const std::string& obsnota, int mult_empresa)
    : servidor(servidor_), movimento_ecf(movimento_), _cpfcnpj(cpfcnpj), _obsnota(obsnota) {
  common::TCad& cad = common::Cad();
  qparametros_.SetConnection(&cad.erp);
  _empresa = mult_empresa >= 1 ? mult_empresa : cad._empresa;

  if (servidor > 0) {
    db::TQuery q(&cad.erp);
    q.SetSQL("select * from servidores where codigo = :codigo");
    q.ParamByName("codigo").SetAsInteger(servidor);
    q.Open();
    _host = q.FieldByName("host").AsString();
    _banco = q.FieldByName("base").AsString();
    _porta = q.FieldByName("porta").AsString();
    const std::string falha =
        "Erro ao conectar no banco de dados do servidor : " + _host + " banco: " + _banco;
    if (q.IsEmpty()) throw ENotaFiscal(falha);
    if (const int e = q.FieldByName("empresa").AsInteger(); e != 0) _empresa = e;
    if (_host == cad.erp.HostName && rtl::SameText(_banco, cad.erp.Database)) {
      servidor = 0;
    } else {
      db::TConnection& s = cad.servidornota;
      s.Disconnect();
      s.HostName = _host;
      s.Database = _banco;
      s.User = q.FieldByName("usuario").AsString();
      s.Password = q.FieldByName("senha").AsString();
      s.Port = static_cast<unsigned>(rtl::StrToIntDef(_porta, 3306));
      try {
        s.Connect();
      } catch (const db::EDatabaseError&) {
        throw ENotaFiscal(falha);
      }
    }
  }
  qproduto_.SetConnection(&ConexaoNota());
  qproduto_.SetSQL(
      "select codigo, servico, preco_fornec, custo from produto where codigo = :codigo");

  qparametros_.SetSQL("select * from parametros where empresa = :empresa");
  qparametros_.ParamByName("empresa").SetAsInteger(_empresa);
  qparametros_.Open();
}

void TNotaFiscal::ImprimeNotaFiscal(int tipo) {
  if (tipo != 4) return;
  common::CaixaMensagem("ENTROU", "", ui::mtCustom);
  if (movimento < 1) common::CaixaMensagem("Movimento não selecionado!", "", ui::mtCustom);
}

TNotaFiscal::~TNotaFiscal() = default;

db::TConnection& TNotaFiscal::ConexaoNota() {
  common::TCad& cad = common::Cad();
  return servidor > 0 ? cad.servidornota : cad.erp;
}

bool TNotaFiscal::MesmoServidorBanco() {
  common::TCad& cad = common::Cad();
  try {
    std::string uuid[2];
    db::TConnection* conexoes[2] = {&cad.erp, &cad.servidornota};
    for (int i = 0; i < 2; ++i) {
      db::TQuery q(conexoes[i]);
      q.SetSQL("select @@server_uuid");
      q.Open();
      uuid[i] = rtl::Trim(q.Fields(0).AsString());
    }
    return !uuid[0].empty() && rtl::SameText(uuid[0], uuid[1]);
  } catch (const db::EDatabaseError&) {
    // Servers without @@server_uuid (MariaDB among them): the host name decides.
    return rtl::SameText(_host, cad.erp.HostName);
  }
}

void TNotaFiscal::AdicionaMensagemObs(const std::string& mensagem) {
  AdicionaMensagem(obs_item, mensagem, detail::LeParametrosEmpresa().adicionamsgnota);
}

void TNotaFiscal::Informa(std::string& msg, const std::string& texto) {
  msg += "\r\r" + texto;
  if (OnLog) OnLog(texto);
}

int TNotaFiscal::GeraNota(const std::string& tipomovimento, const std::string& codigo,
                          const std::string& movimento_principal, std::string& msg, bool multipla,
                          bool aviso, bool mostra_cancelar, bool pedidoAberto, bool clientes_dif,
                          bool remessa) {
  (void)remessa;
  obs_item.clear();
  msg.clear();

  common::TCad& cad = common::Cad();
  db::TConnection& conexao = ConexaoNota();
  const bool duasConexoes = &conexao != &cad.erp;
  std::unique_ptr<TGeracao> estado;
  // Only what this call started is rolled back.
  bool iniciouNota = false, iniciouErp = false;
  const auto desfaz = [&] {
    if (iniciouNota) conexao.Rollback();
    if (iniciouErp) cad.erp.Rollback();
    iniciouNota = iniciouErp = false;
  };
  try {
    _diminui_icms = common::LeParametrizacao("DIMINUI_ICMS_BASE_PIS_COFINS", 0) == "S";
    _desmembra_composto = common::LeParametrizacao("DESMEMBRA_COMPOSTO_NOTA", 0) == "S";
    estado = std::make_unique<TGeracao>(cad.erp, conexao);
    TGeracao& g = *estado;
    g.tipomovimento = tipomovimento;
    g.movimento_principal = movimento_principal;
    g.multipla = multipla;
    g.aviso = aviso;
    g.mostra_cancelar = mostra_cancelar;
    g.pedidoAberto = pedidoAberto;
    g.clientes_dif = clientes_dif;
    g.kind = detail::TipoMovimento(tipomovimento);
    if (g.kind == detail::TTipoMovimento::Desconhecido)
      throw ENotaFiscal("Tipo de movimento não previsto: " + tipomovimento);
    g.codigos = detail::ListaCodigos(codigo);
    g.par = detail::LeParametrosEmpresa();
    g.clienteterminalEmpresa = qparametros_.FieldByName("clienteterminal").AsInteger();
    g.percaproveitaicmsEmpresa = qparametros_.FieldByName("percaproveitaicms").AsFloat();
    g.atualizaProdutoEmpresa =
        qparametros_.FieldByName("atualizavalorprodutosincronismo").AsInteger();

    conexao.StartTransaction();
    iniciouNota = true;
    if (duasConexoes) {
      cad.erp.StartTransaction();
      iniciouErp = true;
    }

    if (!AbreMovimento(g)) {
      desfaz();
      if (!aviso) Informa(msg, " Nenhum produto localizado! Verifique! ");
      return 0;
    }
    if (g.classe > 5) {
      desfaz();
      if (aviso)
        common::MensagemAlerta("Este tipo de nota não pode ser gerado!");
      else
        Informa(msg, " Este tipo de nota não pode ser gerado!");
      return 0;
    }
    AbreLinhas(g);
    if (servidor > 0) CopiaCadastrosServidor(g);
    GravaCabecalho(g);
    GravaItens(g);
    AjustaUltimoItem(g);
    if (g.itensGravados > 0) TotalizaItensNota(g.nota, g.itens, tipomovimento);
    GravaParcelas(g);
    GravaReferencias(g);
    common::RegistraLog("GERACAO DA NOTA ", "G");

    // The invoice rows first: back-references to a note that does not exist would be worse
    // than a note whose movements are not marked yet.
    iniciouNota = false;
    conexao.Commit();
    if (duasConexoes) {
      iniciouErp = false;
      cad.erp.Commit();
    }
  } catch (const std::exception& e) {
    desfaz();
    const auto* ex = dynamic_cast<const rtl::Exception*>(&e);
    const std::string texto = ex ? ex->Message : std::string(e.what());
    const int codigoNota = estado ? estado->codigoNota : 0;
    if (aviso)
      common::MensagemFalha(texto);
    else
      Informa(msg, "Erro ao gerar nota " +
                       (codigoNota > 0 ? std::to_string(codigoNota) : std::string()) +
                       " erro: " + texto);
    return 0;
  }

  if (aviso) editor_->AbreNota(estado->codigoNota, mostra_cancelar, true);
  return estado->codigoNota;
}

}  // namespace emission
