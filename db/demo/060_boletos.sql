-- A receivable of company 1 with its boleto registered at Sicoob (collection account 1) and no
-- own number yet: the boleto duty asks the bank's web service for the title's state.
INSERT INTO banco (codigo, numero, nome) VALUES (1, '756', 'SICOOB');
INSERT INTO agencia (codigo, banco, numero) VALUES (1, 1, '3069');
INSERT INTO conta_banco (codigo, empresa, agencia, conta, convenio, carteira, modalidade,
  tipocobranca, layoutarquivo, razao, cnpj, percentual_valor, juros, multa, diasprotesto,
  tarifa_boleto, pix_client_id, pix_secret_key, pix_certificado_cer, pix_chaveprivada,
  pix_ambiente, fornecedor)
VALUES (1, 1, 1, '12345-6', '123456', '1', '1', 'cobBancoob', 'CNAB240',
  'LOJA DEMONSTRACAO LTDA', '12345678000195', 2, 3, 2, 5, 0, 'demo', '', '', '', 0, 0);
INSERT INTO cliente (codigo, razao, tipo, cpf, endereco, numero, cep, email, cidade, bairro)
VALUES (40, 'JOSE DA SILVA', 1, '529.982.247-25', 'RUA DAS ACACIAS', '10', '01001-000',
  'jose@example.com', 1, 1);
INSERT INTO ct_receber (codigo, empresa, cliente, valor, data, vencimento, status,
  conta_boleto, gerouboleto, id_integracao, nomeremessa, descricao)
VALUES (901, 1, 40, 150, CURRENT_DATE, CURRENT_DATE + INTERVAL 5 DAY, 'A', 1, 'S', 'REG-901',
  REPEAT('R', 47), 'Mensalidade');
