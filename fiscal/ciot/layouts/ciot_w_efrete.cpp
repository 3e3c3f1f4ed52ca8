#include <cstring>

#include "fiscal/ciot/layouts/ciot_w.h"
#include "fiscal/ciot/layouts/efrete_internal.h"

namespace ciot {

namespace efrete {

void TEscrita::Campo(const char* prefixo, dfe::TRUViTipoCampo tipo, const char* id,
                     const char* tag, int min, int max, int ocorrencia,
                     const dfe::TValorCampo& valor, const char* descricao) {
  g_.SetPrefixo(prefixo);
  g_.wCampo(tipo, id, tag, min, max, ocorrencia, valor, descricao);
}

void TEscrita::Logico(const char* prefixo, const char* id, const char* tag, bool valor) {
  Campo(prefixo, dfe::tcStr, id, tag, 1, 1, R, valor ? "true" : "false");
}

void TEscrita::Abrir(const char* prefixo, const char* tag, const char* id) {
  g_.SetPrefixo(prefixo);
  g_.wGrupo(tag, id);
}

void TEscrita::Fechar(const char* prefixo, const char* tag) {
  g_.SetPrefixo(prefixo);
  g_.wGrupo(std::string("/") + tag);
}

void TEscrita::Identificacao(const char* prefixo, int versao, const char* idToken) {
  const std::string antes = g_.Prefixo();
  const TIntegradora& i = ciot_.Integradora;
  Campo(prefixo, dfe::tcStr, idToken, "Token", 0, kSemLimite, O, i.Token);
  Campo(prefixo, dfe::tcStr, "AP04", "Integrador", 0, kSemLimite, O, i.Integrador);
  Campo(prefixo, dfe::tcInt, "AP05", "Versao", 1, 1, R, versao);
  g_.SetPrefixo(antes);
}

void TEscrita::Endereco(const TEndereco& e) {
  if (e.CodigoMunicipio <= 0) return;
  Abrir("obj:", "Endereco", "AP11");
  Campo("obj1:", dfe::tcStr, "AP12", "Bairro", 1, 1, O, e.Bairro);
  Campo("obj1:", dfe::tcStr, "AP13", "Rua", 1, 1, O, e.Rua);
  Campo("obj1:", dfe::tcStr, "AP14", "Numero", 1, 1, O, e.Numero);
  Campo("obj1:", dfe::tcStr, "AP15", "Complemento", 1, 1, O, e.Complemento);
  Campo("obj1:", dfe::tcStr, "AP16", "CEP", 8, 8, O, e.CEP);
  Campo("obj1:", dfe::tcInt, "AP17", "CodigoMunicipio", 7, 7, R, e.CodigoMunicipio);
  Fechar("obj:", "Endereco");
}

void TEscrita::Telefones(const TTelefones& t) {
  if (t.Celular.Numero <= 0 && t.Fixo.Numero <= 0 && t.Fax.Numero <= 0) return;
  Abrir("obj:", "Telefones", "AP18");
  const auto um = [&](const char* tag, const TTelefone& f, const char* idG, const char* idD,
                      const char* idN) {
    if (f.Numero <= 0) return;
    Abrir("obj1:", tag, idG);
    Campo("obj1:", dfe::tcInt, idD, "DDD", 1, 2, R, f.DDD);
    Campo("obj1:", dfe::tcInt, idN, "Numero", 8, 9, R, f.Numero);
    Fechar("obj1:", tag);
  };
  um("Celular", t.Celular, "AP19", "AP20", "AP21");
  um("Fixo", t.Fixo, "AP22", "AP23", "AP24");
  um("Fax", t.Fax, "AP25", "AP26", "AP27");
  Fechar("obj:", "Telefones");
}

namespace {

struct TEnvelope {
  const char* opPrefixo;
  const char* op;
  const char* reqPrefixo;
  const char* req;
};

// The operation and request elements of each operation eFrete knows.
bool Envelope(TpOperacao op, TEnvelope& e) {
  switch (op) {
    case opLogin: e = {"log:", "Login", "obj:", "LoginRequest"}; return true;
    case opLogout: e = {"log:", "Logout", "obj:", "LogoutRequest"}; return true;
    case opGravarProprietario: e = {"prop:", "Gravar", "obj:", "GravarRequest"}; return true;
    case opGravarVeiculo: e = {"veic:", "Gravar", "obj:", "GravarRequest"}; return true;
    case opGravarMotorista: e = {"mot:", "Gravar", "obj:", "GravarRequest"}; return true;
    case opAdicionar:
      e = {"pef:", "AdicionarOperacaoTransporte", "adic:", "AdicionarOperacaoTransporteRequest"};
      return true;
    case opAdicionarViagem:
      e = {"pef:", "AdicionarViagem", "obj:", "AdicionarViagemRequest"};
      return true;
    case opAdicionarPagamento:
      e = {"pef:", "AdicionarPagamento", "obj:", "AdicionarPagamentoRequest"};
      return true;
    case opObterCodigoIOT:
      e = {"pef:", "ObterCodigoIdentificacaoOperacaoTransportePorIdOperacaoCliente", "obj:",
           "ObterCodigoIdentificacaoOperacaoTransportePorIdOperacaoClienteRequest"};
      return true;
    case opObterPdf:
      e = {"pef:", "ObterOperacaoTransportePdf", "obj:", "ObterOperacaoTransportePdfRequest"};
      return true;
    case opRetificar:
      e = {"pef:", "RetificarOperacaoTransporte", "obj:", "RetificarOperacaoTransporteRequest"};
      return true;
    case opCancelar:
      e = {"pef:", "CancelarOperacaoTransporte", "obj:", "CancelarOperacaoTransporteRequest"};
      return true;
    case opCancelarPagamento:
      e = {"pef:", "CancelarPagamento", "obj:", "CancelarPagamentoRequest"};
      return true;
    case opEncerrar:
      e = {"pef:", "EncerrarOperacaoTransporte", "obj:", "EncerrarOperacaoTransporteRequest"};
      return true;
    case opConsultarTipoCarga:
      e = {"pef:", "ConsultarTipoCarga", "obj:", "ConsultarTipoCargaRequest"};
      return true;
    case opAlterarDataLiberacaoPagamento:
      e = {"pef:", "AlterarDataLiberacaoPagamento", "obj:", "EditarPagamentoRequest"};
      return true;
    case opRegistrarQtdeMercadoriaDesembarque:
      e = {"pef:", "RegistrarQuantidadeDaMercadoriaNoDesembarque", "obj:",
           "RegistrarQuantidadeDaMercadoriaNoDesembarqueRequest"};
      return true;
    case opRegistrarPagamentoQuitacao:
      e = {"pef:", "RegistrarPagamentoQuitacao", "obj:", "RegistrarPagamentoQuitacaoRequest"};
      return true;
    default:
      return false;
  }
}

void Notas(TEscrita& w, const TNotaFiscalCollection& notas, const char* idGrupo,
           const char* idNota, const char* idNumero, const char* idSerie, const char* idQtd) {
  if (notas.Count() == 0) return;
  w.Abrir("reg:", "NotasFiscais", idGrupo);
  for (const TNotaFiscalCollectionItem& n : notas) {
    w.Abrir("reg:", "NotaFiscal", idNota);
    w.Campo("reg:", dfe::tcStr, idNumero, "Numero", 1, 1, O, n.Numero);
    w.Campo("reg:", dfe::tcStr, idSerie, "Serie", 1, 1, O, n.Serie);
    w.Campo("reg:", dfe::tcDe5, idQtd, "QuantidadeDaMercadoriaNoDesembarque", 1, 1, R,
            n.QuantidadeDaMercadoriaNoDesembarque);
    w.Fechar("reg:", "NotaFiscal");
  }
  w.Fechar("reg:", "NotasFiscais");
}

constexpr const char* kIdPagamento = "Identificador do pagamento no sistema do Cliente.";

void Conteudo(TEscrita& w, TpOperacao op) {
  TCIOT& c = w.CIOT();
  switch (op) {
    case opLogin: {
      const TIntegradora& i = c.Integradora;
      w.Campo("obj:", dfe::tcStr, "AP04", "Integrador", 0, kSemLimite, O, i.Integrador);
      w.Campo("obj:", dfe::tcInt, "AP05", "Versao", 1, 1, R, 1);
      w.Campo("obj:", dfe::tcStr, "AP04", "Usuario", 1, 1, O, i.Usuario);
      w.Campo("obj:", dfe::tcStr, "AP04", "Senha", 0, kSemLimite, O, i.Senha);
      break;
    }
    case opLogout:
      w.Identificacao("obj1:", 1, "AP04");
      break;
    case opGravarProprietario: {
      const TGravarProprietario& p = c.GravarProprietario;
      w.Identificacao("obj1:", 4);
      w.Campo("obj:", dfe::tcStr, "AP06", "CNPJ", 1, 1, R, p.CNPJ);
      w.Campo("obj:", dfe::tcStr, "AP08", "RazaoSocial", 1, 1, O, p.RazaoSocial);
      w.Campo("obj:", dfe::tcStr, "AP09", "RNTRC", 1, 1, R, p.RNTRC);
      w.Endereco(p.Endereco);
      w.Telefones(p.Telefones);
      break;
    }
    case opGravarVeiculo: {
      const TGravarVeiculo& v = c.GravarVeiculo;
      w.Identificacao("obj1:", 1);
      if (v.Renavam.empty()) break;
      w.Abrir("obj:", "Veiculo", "AP06");
      w.Campo("obj:", dfe::tcStr, "AP07", "Placa", 1, 1, O, v.Placa);
      w.Campo("obj:", dfe::tcStr, "AP08", "Renavam", 1, 1, R, v.Renavam);
      w.Campo("obj:", dfe::tcStr, "AP09", "Chassi", 1, 1, O, v.Chassi);
      w.Campo("obj:", dfe::tcStr, "AP10", "RNTRC", 1, 1, R, v.RNTRC);
      w.Campo("obj:", dfe::tcInt, "AP11", "NumeroDeEixos", 1, 1, R, v.NumeroDeEixos);
      w.Campo("obj:", dfe::tcInt, "AP12", "CodigoMunicipio", 1, 1, R, v.CodigoMunicipio);
      w.Campo("obj:", dfe::tcStr, "AP13", "Marca", 1, 1, O, v.Marca);
      w.Campo("obj:", dfe::tcStr, "AP14", "Modelo", 1, 1, O, v.Modelo);
      w.Campo("obj:", dfe::tcInt, "AP15", "AnoFabricacao", 1, 1, R, v.AnoFabricacao);
      w.Campo("obj:", dfe::tcInt, "AP16", "AnoModelo", 1, 1, R, v.AnoModelo);
      w.Campo("obj:", dfe::tcStr, "AP17", "Cor", 1, 1, O, v.Cor);
      w.Campo("obj:", dfe::tcInt, "AP18", "Tara", 1, 1, R, v.Tara);
      w.Campo("obj:", dfe::tcInt, "AP19", "CapacidadeKg", 1, 1, R, v.CapacidadeKg);
      w.Campo("obj:", dfe::tcInt, "AP20", "CapacidadeM3", 1, 1, R, v.CapacidadeM3);
      w.Campo("obj:", dfe::tcStr, "AP21", "TipoRodado", 1, 20, R, TipoRodadoToStr(v.TipoRodado));
      w.Campo("obj:", dfe::tcStr, "AP22", "TipoCarroceria", 1, 20, R,
              TipoCarroceriaToStr(v.TipoCarroceria));
      w.Fechar("obj:", "Veiculo");
      break;
    }
    case opGravarMotorista: {
      const TGravarMotorista& m = c.GravarMotorista;
      w.Identificacao("obj1:", 2);
      w.Campo("obj:", dfe::tcStr, "AP06", "CPF", 1, 1, R, m.CPF);
      w.Campo("obj:", dfe::tcStr, "AP07", "Nome", 1, 1, O, m.Nome);
      w.Campo("obj:", dfe::tcStr, "AP08", "CNH", 1, 1, R, m.CNH);
      w.Campo("obj:", dfe::tcDatHor, "AP09", "DataNascimento", 1, 1, R, m.DataNascimento);
      w.Campo("obj:", dfe::tcStr, "AP10", "NomeDeSolteiraDaMae", 1, 1, O, m.NomeDeSolteiraDaMae);
      w.Endereco(m.Endereco);
      w.Telefones(m.Telefones);
      break;
    }
    case opAdicionar:
      w.Identificacao("obj:", 8);
      w.AdicionarOperacao();
      break;
    case opAdicionarViagem:
      w.Identificacao("obj1:", w.Ambiente() == 1 ? 4 : 3);
      w.AdicionarViagem();
      break;
    case opAdicionarPagamento:
      w.Identificacao("obj1:", 3);
      w.AdicionarPagamento();
      break;
    case opObterCodigoIOT: {
      const TObterCodigoOperacaoTransporte& o = c.ObterCodigoOperacaoTransporte;
      w.Identificacao("obj1:", 1);
      w.Campo("obj:", dfe::tcStr, "", "MatrizCNPJ", 14, 14, O, o.MatrizCNPJ);
      w.Campo("obj:", dfe::tcStr, "", "IdOperacaoCliente", 1, 30, O, o.IdOperacaoCliente);
      break;
    }
    case opObterPdf: {
      const TObterOperacaoTransportePDF& o = c.ObterOperacaoTransportePDF;
      w.Identificacao("obj1:", 1);
      w.Campo("obj:", dfe::tcStr, "", "CodigoIdentificacaoOperacao", 1, 30, O,
              o.CodigoIdentificacaoOperacao);
      w.Campo("obj:", dfe::tcStr, "", "DocumentoViagem", 1, 30, O, o.DocumentoViagem);
      break;
    }
    case opRetificar: {
      const TRetificarOperacao& r = c.RetificarOperacao;
      w.Identificacao("obj1:", 3);
      w.Campo("obj:", dfe::tcStr, "WP02", "CodigoIdentificacaoOperacao", 1, 1, O,
              r.CodigoIdentificacaoOperacao);
      if (r.Veiculos.Count() > 0) {
        w.Abrir("ret:", "Veiculos", "AP205");
        for (const TVeiculoCollectionItem& v : r.Veiculos) {
          w.Abrir("ret:", "Veiculo", "AP201");
          w.Campo("ret:", dfe::tcStr, "AP202", "Placa", 1, 7, R, v.Placa());
          w.Fechar("ret:", "Veiculo");
        }
        w.Fechar("ret:", "Veiculos");
      }
      w.Campo("obj:", dfe::tcInt, "AP209", "QuantidadeSaques", 1, 1, R, r.QuantidadeSaques);
      w.Campo("obj:", dfe::tcInt, "AP210", "QuantidadeTransferencias", 1, 1, R,
              r.QuantidadeTransferencias);
      break;
    }
    case opCancelar: {
      const TCancelarOperacao& o = c.CancelarOperacao;
      w.Identificacao("obj1:", 1);
      w.Campo("obj:", dfe::tcStr, "KP02", "CodigoIdentificacaoOperacao", 1, 1, O,
              o.CodigoIdentificacaoOperacao);
      w.Campo("obj:", dfe::tcStr, "KP02", "Motivo", 1, 1, O, o.Motivo);
      break;
    }
    case opCancelarPagamento: {
      const TCancelarPagamento& o = c.CancelarPagamento;
      w.Identificacao("obj1:", 2);
      w.Campo("obj:", dfe::tcStr, "KP02", "CodigoIdentificacaoOperacao", 1, 1, O,
              o.CodigoIdentificacaoOperacao);
      w.Campo("obj:", dfe::tcStr, "AP69", "IdPagamentoCliente", 1, 1, O, o.IdPagamentoCliente,
              kIdPagamento);
      w.Campo("obj:", dfe::tcStr, "KP02", "Motivo", 1, 1, O, o.Motivo);
      break;
    }
    case opEncerrar:
      w.Identificacao("obj1:", 2);
      w.EncerrarOperacao();
      break;
    case opConsultarTipoCarga:
      w.Identificacao("obj1:", 1);
      break;
    case opAlterarDataLiberacaoPagamento: {
      const TAlterarDataLiberacaoPagamento& a = c.AlterarDataLiberacaoPagamento;
      w.Identificacao("obj1:", 1);
      w.Campo("obj:", dfe::tcStr, "KP02", "CodigoIdentificacaoOperacao", 1, 1, O,
              a.CodigoIdentificacaoOperacao);
      w.Campo("obj:", dfe::tcStr, "AP69", "IdPagamentoCliente", 1, 1, O, a.IdPagamentoCliente,
              kIdPagamento);
      w.Campo("obj:", dfe::tcDatHor, "KP02", "DataLiberacao", 1, 1, O, a.DataDeLiberacao);
      w.Campo("obj:", dfe::tcStr, "KP02", "Motivo", 1, 1, O, a.Motivo);
      break;
    }
    case opRegistrarQtdeMercadoriaDesembarque: {
      const TRegistrarQuantidadeDaMercadoriaNoDesembarque& r =
          c.RegistrarQuantidadeDaMercadoriaNoDesembarque;
      w.Identificacao("obj1:", 1);
      w.Campo("obj:", dfe::tcStr, "KP02", "CodigoIdentificacaoOperacao", 1, 1, O,
              r.CodigoIdentificacaoOperacao);
      Notas(w, r.NotasFiscais, "AP37", "AP38", "AP39", "AP40", "AP49");
      break;
    }
    case opRegistrarPagamentoQuitacao: {
      const TRegistrarPagamentoQuitacao& r = c.RegistrarPagamentoQuitacao;
      w.Identificacao("obj1:", 1);
      w.Campo("obj:", dfe::tcStr, "RPP05", "CodigoIdentificacaoOperacao", 1, 30, R,
              r.CodigoIdentificacaoOperacao);
      w.Campo("obj:", dfe::tcStr, "RPP06", "TokenCompra", 1, 6, R, r.TokenCompra);
      Notas(w, r.NotasFiscais, "RPP07", "RPP08", "RPP09", "RPP10", "RPP11");
      break;
    }
    default:
      break;
  }
}

}  // namespace
}  // namespace efrete

bool TCIOTW_eFrete::GerarXml() {
  Limpar();
  efrete::TEnvelope e{};
  if (ciot_ == nullptr || !efrete::Envelope(ciot_->Integradora.Operacao, e)) return true;
  efrete::TEscrita w(gerador_, *ciot_, Ambiente);
  const TpOperacao op = ciot_->Integradora.Operacao;
  w.Abrir(e.opPrefixo, e.op);
  w.Abrir(e.reqPrefixo, e.req, op == opAdicionar ? "AP01" : "");
  efrete::Conteudo(w, op);
  w.Fechar(e.reqPrefixo, e.req);
  w.Fechar(e.opPrefixo, e.op);
  gerador_.SetPrefixo("");
  return gerador_.ListaDeAlertas().Count() == 0;
}

}  // namespace ciot
